#pragma once
// Pop-up menus built from a menu layout. One menu is open at a time; the picked item reaches
// the owner window as WM_MENUCLICK (1145) with wParam pointing to a MenuCmd that is valid
// while the owner's handler runs (the menu keeps ownership).
//
// <Menu width="170">
//   <MenuElement name="setwnd_menu" text="menu_settings" resourcetext="true" userdata="x"/>
//   <MenuSeparator/>
//   <MenuElement name="exit" text="menu_exit" resourcetext="true" checkable="false"/>
// </Menu>

#include <QPointer>
#include <QWidget>

#include <vector>

#include "dui/UIDefs.h"

namespace dui {

class WindowImplBase;

struct MenuCmd {
    QString szName;
    QString szUserData;
    QString szText;
    bool bChecked = false;
};

// Where the menu lies from its point: the flags name the menu edge placed on the point
// (left 2 and top 4 open right and down; right 8 and bottom 16 open left and up).
enum MenuAlignment : UINT {
    eMenuAlignment_Left = 2,
    eMenuAlignment_Top = 4,
    eMenuAlignment_Right = 8,
    eMenuAlignment_Bottom = 16,
};

class CMenuWnd : public QWidget {
public:
    // Opens the menu of the layout file at a screen point, closing any open menu first.
    // nullptr (and a debug line) when the menu layout cannot be read.
    static CMenuWnd* CreateMenu(WindowImplBase* owner, const QString& xml, QPoint point,
                                UINT alignment = eMenuAlignment_Left | eMenuAlignment_Top);
    static CMenuWnd* GetOpenMenu();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    QString GetItemName(int index) const;
    // The item's rectangle in the menu's own coordinates; empty for a separator.
    QRect GetItemRect(int index) const;
    void SetItemChecked(const QString& name, bool checked);
    void SetItemEnabled(const QString& name, bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item {
        MenuCmd cmd;
        bool separator = false;
        bool checkable = false;
        bool enabled = true;
    };

    CMenuWnd(WindowImplBase* owner, int dpi);
    bool Load(const QString& xml);
    void Place(QPoint point, UINT alignment);
    // The band of any item, separators included.
    QRect ItemBand(int index) const;
    int ItemAt(QPoint pos) const;
    void Pick(int index);
    int Scale(int value) const { return value * m_dpi / 96; }

    QPointer<WindowImplBase> m_owner;
    std::vector<Item> m_items;
    int m_width = 170;
    int m_dpi = 96;
    int m_hot = -1;
};

}  // namespace dui
