#include "dui/CListUI.h"

#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/UIAttributes.h"

namespace dui {

namespace {
constexpr int kDefaultItemHeight = 32;
}

bool SetListInfoAttribute(TListInfoUI& info, const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (!key.startsWith(QStringLiteral("item"))) {
        return false;
    }
    if (key == "itemfont") {
        info.nFont = attr::ParseInt(value, -1);
    } else if (key == "itemtextpadding") {
        info.rcTextPadding = attr::ParseMargins(value);
    } else if (key == "itemalign") {
        info.uTextStyle = (value.contains("center")  ? Qt::AlignHCenter
                           : value.contains("right") ? Qt::AlignRight
                                                     : Qt::AlignLeft) |
                          Qt::AlignVCenter;
    } else if (key == "itemtextcolor") {
        info.dwTextColor = attr::ParseColor(value);
    } else if (key == "itembkcolor") {
        info.dwBkColor = attr::ParseColor(value);
    } else if (key == "itemhottextcolor") {
        info.dwHotTextColor = attr::ParseColor(value);
    } else if (key == "itemhotbkcolor") {
        info.dwHotBkColor = attr::ParseColor(value);
    } else if (key == "itemselectedtextcolor") {
        info.dwSelectedTextColor = attr::ParseColor(value);
    } else if (key == "itemselectedbkcolor") {
        info.dwSelectedBkColor = attr::ParseColor(value);
    } else if (key == "itemselectedmarkcolor") {
        info.dwSelectedMarkColor = attr::ParseColor(value);
    } else if (key == "itemdisabledtextcolor") {
        info.dwDisabledTextColor = attr::ParseColor(value);
    } else if (key == "itemlinecolor") {
        info.dwLineColor = attr::ParseColor(value);
    } else {
        return false;
    }
    return true;
}

void RenumberListItems(CContainerUI& container, IListOwnerUI* owner) {
    for (int i = 0; i < container.GetCount(); ++i) {
        if (auto* item = dynamic_cast<IListItemUI*>(container.GetItemAt(i))) {
            item->SetIndex(i);
            item->SetOwner(owner);
        }
    }
}

bool IListItemUI::Select(bool select) {
    m_bSelected = select;
    return true;
}

bool IListItemUI::HandleListEvent(CControlUI& self, TEventUI& event) {
    CPaintManagerUI* manager = self.GetManager();
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_RBUTTONDOWN:
            if (self.IsEnabled() && m_pOwner != nullptr) {
                m_pOwner->SelectItem(m_iIndex, true);
                if (manager != nullptr && event.Type == UIEVENT_BUTTONDOWN) {
                    manager->SendNotify(&self, DUI_MSGTYPE_ITEMCLICK);
                }
            }
            return true;
        case UIEVENT_DBLCLICK:
            if (self.IsEnabled()) {
                self.Activate();
            }
            return true;
        case UIEVENT_BUTTONUP:
        case UIEVENT_MOUSEMOVE:
            return true;
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            m_bHot = event.Type == UIEVENT_MOUSEENTER && self.IsEnabled();
            self.Invalidate();
            return true;
        default:
            return false;
    }
}

void IListItemUI::PaintListBackground(CControlUI& self, QPainter& painter) {
    const QRect rc = self.GetPos();
    CRenderEngine::DrawColor(painter, rc, self.GetBkColor());
    if (m_pOwner == nullptr) {
        return;
    }
    const TListInfoUI* info = m_pOwner->GetListInfo();
    const uint32_t colour = m_bSelected ? info->dwSelectedBkColor
                            : m_bHot    ? info->dwHotBkColor
                                        : info->dwBkColor;
    CRenderEngine::DrawColor(painter, rc, colour);
    if (m_bSelected) {
        const int mark = std::max(self.Scaled(3), 2);
        CRenderEngine::DrawColor(painter, QRect(rc.left(), rc.top(), mark, rc.height()),
                                 info->dwSelectedMarkColor);
    }
    if ((info->dwLineColor >> 24) != 0) {
        CRenderEngine::DrawColor(painter, QRect(rc.left(), rc.bottom(), rc.width(), 1),
                                 info->dwLineColor);
    }
}

CListUI::CListUI() {
    EnableVScroll(true);
}

bool CListUI::SelectItem(int index, bool /*takeFocus*/, bool triggerEvent) {
    if (index == m_iCurSel) {
        return true;
    }
    if (index >= GetCount() || dynamic_cast<IListItemUI*>(GetItemAt(index)) == nullptr) {
        if (index != -1) {
            return false;
        }
    }
    const int old = m_iCurSel;
    if (auto* previous = dynamic_cast<IListItemUI*>(GetItemAt(old))) {
        previous->Select(false);
    }
    m_iCurSel = index;
    if (auto* current = dynamic_cast<IListItemUI*>(GetItemAt(index))) {
        current->Select(true);
        EnsureVisible(index);
    }
    if (triggerEvent && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), old);
    }
    return true;
}

void CListUI::EnsureVisible(int index) {
    CControlUI* item = GetItemAt(index);
    if (item == nullptr) {
        return;
    }
    const QRect view = ContentRect();
    const QRect rc = item->GetPos();
    if (rc.top() < view.top()) {
        SetScrollPos(m_scrollPos - (view.top() - rc.top()));
    } else if (rc.bottom() > view.bottom()) {
        SetScrollPos(m_scrollPos + (rc.bottom() - view.bottom()));
    }
}

bool CListUI::AddAt(CControlUI* control, int index) {
    if (!CVerticalLayoutUI::AddAt(control, index)) {
        return false;
    }
    if (index <= m_iCurSel) {
        ++m_iCurSel;
    }
    RenumberListItems(*this, this);
    return true;
}

bool CListUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    if (!CVerticalLayoutUI::Remove(control, doNotDestroy)) {
        return false;
    }
    if (index == m_iCurSel) {
        m_iCurSel = -1;
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    RenumberListItems(*this, this);
    return true;
}

void CListUI::RemoveAll() {
    m_iCurSel = -1;
    CVerticalLayoutUI::RemoveAll();
}

void CListUI::SetAttribute(const QString& name, const QString& value) {
    if (!SetListInfoAttribute(m_listInfo, name, value)) {
        CVerticalLayoutUI::SetAttribute(name, value);
    }
}

CListLabelElementUI::CListLabelElementUI() {
    setCursor(Qt::PointingHandCursor);
}

bool CListLabelElementUI::Activate() {
    if (!CControlUI::Activate()) {
        return false;
    }
    if (m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    }
    return true;
}

bool CListLabelElementUI::Select(bool select) {
    IListItemUI::Select(select);
    Invalidate();
    return true;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    if (!HandleListEvent(*this, event)) {
        CLabelUI::DoEvent(event);
    }
}

void CListLabelElementUI::PaintBkColor(QPainter& painter) {
    PaintListBackground(*this, painter);
}

void CListLabelElementUI::PaintText(QPainter& painter) {
    if (m_pOwner == nullptr) {
        CLabelUI::PaintText(painter);
        return;
    }
    const TListInfoUI* info = m_pOwner->GetListInfo();
    m_iFont = m_iFont >= 0 ? m_iFont : info->nFont;
    m_uTextStyle = info->uTextStyle;
    m_rcTextPadding = info->rcTextPadding;
    uint32_t colour = info->dwTextColor;
    if (!IsEnabled()) {
        colour = info->dwDisabledTextColor;
    } else if (m_bSelected) {
        colour = info->dwSelectedTextColor;
    } else if (m_bHot && info->dwHotTextColor != 0) {
        colour = info->dwHotTextColor;
    }
    DrawText(painter, GetText(), colour);
}

QSize CListLabelElementUI::EstimateSize(QSize available) {
    QSize size = CLabelUI::EstimateSize(available);
    if (size.height() <= 0) {
        size.setHeight(Scaled(kDefaultItemHeight));
    }
    return size;
}

bool CListContainerElementUI::Activate() {
    if (!CControlUI::Activate()) {
        return false;
    }
    if (m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    }
    return true;
}

bool CListContainerElementUI::Select(bool select) {
    IListItemUI::Select(select);
    Invalidate();
    return true;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    if (!HandleListEvent(*this, event)) {
        CHorizontalLayoutUI::DoEvent(event);
    }
}

void CListContainerElementUI::PaintBkColor(QPainter& painter) {
    PaintListBackground(*this, painter);
}

QSize CListContainerElementUI::EstimateSize(QSize available) {
    QSize size = CHorizontalLayoutUI::EstimateSize(available);
    if (size.height() <= 0) {
        size.setHeight(Scaled(kDefaultItemHeight));
    }
    return size;
}

}  // namespace dui
