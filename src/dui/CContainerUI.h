#pragma once
// Containers: the plain container (children fill its inset), the vertical and horizontal
// layouts (fixed sizes first, the rest shared among the others, optional vertical scrolling)
// and the tab layout (one page shown at a time). A container owns its children.

#include <vector>

#include "dui/CControlUI.h"

class QScrollBar;

namespace dui {

class CContainerUI : public CControlUI {
public:
    QString GetClass() const override { return QStringLiteral("Container"); }

    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(CControlUI* control) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Removes and destroys the control (later, so a handler may remove its own sender);
    // with doNotDestroy the caller takes it back.
    virtual bool Remove(CControlUI* control, bool doNotDestroy = false);
    bool RemoveAt(int index, bool doNotDestroy = false);
    virtual void RemoveAll();

    QMargins GetInset() const { return m_rcInset; }
    void SetInset(const QMargins& inset);
    int GetChildPadding() const { return m_iChildPadding; }
    void SetChildPadding(int padding);
    bool IsVScrollEnabled() const { return m_bVScroll; }
    void EnableVScroll(bool enable);
    int GetScrollPos() const { return m_scrollPos; }
    void SetScrollPos(int pos);

    void SetPos(const QRect& rc) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    CControlUI* FindControl(const QString& name) override;
    void DoEvent(TEventUI& event) override;

protected:
    // The inset rectangle in window coordinates, less a shown scroll bar.
    QRect ContentRect() const;
    // Places a float child at its "pos" relative to this container.
    void PlaceFloatChild(CControlUI* child);
    // Shows the scroll bar when the content is higher than the view; returns the offset.
    int UpdateScrollBar(int contentHeight);
    // Whether children are widgets shown inside the container (a combo keeps its items).
    virtual bool ShowsItems() const { return true; }

    std::vector<CControlUI*> m_items;
    QMargins m_rcInset;
    int m_iChildPadding = 0;
    bool m_bVScroll = false;
    int m_scrollPos = 0;
    QScrollBar* m_scrollBar = nullptr;
};

class CVerticalLayoutUI : public CContainerUI {
public:
    QString GetClass() const override { return QStringLiteral("VerticalLayout"); }
    void SetPos(const QRect& rc) override;
};

class CHorizontalLayoutUI : public CContainerUI {
public:
    QString GetClass() const override { return QStringLiteral("HorizontalLayout"); }
    void SetPos(const QRect& rc) override;
};

class CTabLayoutUI : public CContainerUI {
public:
    QString GetClass() const override { return QStringLiteral("TabLayout"); }

    int GetCurSel() const { return m_iCurSel; }
    // Shows page index; "tabselect" (wParam new, lParam old) when triggerEvent.
    virtual bool SelectItem(int index, bool triggerEvent = true);
    bool SelectItem(CControlUI* page, bool triggerEvent = true);

    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;
    void SetPos(const QRect& rc) override;
    void SetAttribute(const QString& name, const QString& value) override;

private:
    void ShowCurrent();

    int m_iCurSel = -1;
    int m_iInitSel = -1;
};

}  // namespace dui
