#pragma once
// Lists: the list (a scrolling column of elements, one selected: "itemselect" from the list,
// "itemclick" and "itemactivate" from the element, "menu" from an element with its context
// menu on), its label element (one line of text) and its container element (a row of any
// controls). Elements are usually built in code and added with Add.

#include "dui/CContainerUI.h"
#include "dui/CLabelUI.h"

namespace dui {

// How the owner wants its elements drawn.
struct TListInfoUI {
    int nFont = -1;
    int uTextStyle = Qt::AlignLeft | Qt::AlignVCenter;
    QMargins rcTextPadding{10, 0, 10, 0};
    uint32_t dwTextColor = 0xFFE6E8EC;
    uint32_t dwBkColor = 0;
    uint32_t dwHotTextColor = 0;
    uint32_t dwHotBkColor = 0xFF22262E;
    uint32_t dwSelectedTextColor = 0xFFFFFFFF;
    uint32_t dwSelectedBkColor = 0xFF2E2A31;
    uint32_t dwSelectedMarkColor = 0xFFE8344E;
    uint32_t dwDisabledTextColor = 0xFF5C6370;
    uint32_t dwLineColor = 0;
};

class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    virtual TListInfoUI* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) = 0;
};

class IListItemUI {
public:
    virtual ~IListItemUI() = default;
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int index) { m_iIndex = index; }
    IListOwnerUI* GetOwner() const { return m_pOwner; }
    void SetOwner(IListOwnerUI* owner) { m_pOwner = owner; }
    bool IsSelected() const { return m_bSelected; }
    virtual bool Select(bool select = true);

protected:
    // The element's share of the list behaviour: selection, click, activation, hot state.
    bool HandleListEvent(CControlUI& self, TEventUI& event);
    void PaintListBackground(CControlUI& self, QPainter& painter);

    IListOwnerUI* m_pOwner = nullptr;
    int m_iIndex = -1;
    bool m_bSelected = false;
    bool m_bHot = false;
};

// Applies an item attribute ("itemtextcolor", "itemselectedbkcolor", ...); false if not one.
bool SetListInfoAttribute(TListInfoUI& info, const QString& name, const QString& value);
// Keeps the elements' indices and owner in step with their container's order.
void RenumberListItems(CContainerUI& container, IListOwnerUI* owner);

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    CListUI();
    QString GetClass() const override { return QStringLiteral("List"); }

    TListInfoUI* GetListInfo() override { return &m_listInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    // Selects the element at index (-1 clears); "itemselect" with wParam new, lParam old.
    bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
    void EnsureVisible(int index);

    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;
    void SetAttribute(const QString& name, const QString& value) override;

private:
    TListInfoUI m_listInfo;
    int m_iCurSel = -1;
};

class CListLabelElementUI : public CLabelUI, public IListItemUI {
public:
    CListLabelElementUI();
    QString GetClass() const override { return QStringLiteral("ListLabelElement"); }
    bool Activate() override;
    bool Select(bool select = true) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& painter) override;
    void PaintText(QPainter& painter) override;
    QSize EstimateSize(QSize available) override;
};

class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
public:
    QString GetClass() const override { return QStringLiteral("ListContainerElement"); }
    bool Activate() override;
    bool Select(bool select = true) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& painter) override;
    QSize EstimateSize(QSize available) override;
};

}  // namespace dui
