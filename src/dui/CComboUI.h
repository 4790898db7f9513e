#pragma once
// The drop-down choice: items are list label elements (text, user data, hidden ones left out
// of the drop-down) kept inside the combo; picking one reports "itemselect".

#include <QListWidget>
#include <QPointer>

#include "dui/CContainerUI.h"
#include "dui/CListUI.h"

namespace dui {

class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    CComboUI();
    ~CComboUI() override;
    QString GetClass() const override { return QStringLiteral("Combo"); }

    TListInfoUI* GetListInfo() override { return &m_listInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    // Selects the item at index (-1 clears); "itemselect" with wParam new, lParam old.
    bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
    // The selected item's text.
    QString GetText() const override;
    // Rows the open list shows before it scrolls, and their height.
    static constexpr int kDropDownRows = 10;
    static constexpr int kDropDownItemHeight = 30;

    // Opens the list of shown items under the combo, the selected one marked and in view; it
    // closes on a pick or a click elsewhere.
    void ShowDropDown();
    QListWidget* GetDropDown() const { return m_dropDown.data(); }
    bool IsDroppedDown() const { return m_dropDown && m_dropDown->isVisible(); }

    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;
    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void SetPos(const QRect& rc) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void PaintBkColor(QPainter& painter) override;
    void PaintText(QPainter& painter) override;
    void PaintBorder(QPainter& painter) override;

protected:
    bool ShowsItems() const override { return false; }

private:
    TListInfoUI m_listInfo;
    int m_iCurSel = -1;
    int m_iInitSel = -1;
    bool m_bHot = false;
    QMargins m_rcTextPadding{10, 0, 28, 0};
    uint32_t m_dwTextColor = 0xFFE6E8EC;
    uint32_t m_dwHotBorderColor = 0;
    uint32_t m_dwArrowColor = 0xFF8A93A3;
    QPointer<QListWidget> m_dropDown;  // child widget while open, deleted when closed
};

}  // namespace dui
