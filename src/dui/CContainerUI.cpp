#include "dui/CContainerUI.h"

#include <QScrollBar>

#include <algorithm>

#include "dui/CPaintManagerUI.h"
#include "dui/UIAttributes.h"

namespace dui {

namespace {
constexpr int kScrollBarWidth = 8;
constexpr int kWheelStep = 48;
}  // namespace

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto found = std::ranges::find(m_items, control);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    if (control == nullptr || index < 0 || index > GetCount()) {
        return false;
    }
    m_items.insert(m_items.begin() + index, control);
    control->setParent(this);
    control->SetManager(m_pManager, this);
    if (ShowsItems()) {
        control->UpdateWidgetVisibility();
    }
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    if (index < 0) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    if (m_pManager) {
        m_pManager->ReapObject(control);
    }
    control->hide();
    if (doNotDestroy) {
        control->setParent(nullptr);
        control->SetManager(nullptr, nullptr);
    } else {
        control->deleteLater();
    }
    NeedUpdate();
    return true;
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
    return Remove(GetItemAt(index), doNotDestroy);
}

void CContainerUI::RemoveAll() {
    while (!m_items.empty()) {
        Remove(m_items.back());
    }
}

void CContainerUI::SetInset(const QMargins& inset) {
    m_rcInset = inset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = padding;
    NeedUpdate();
}

void CContainerUI::EnableVScroll(bool enable) {
    m_bVScroll = enable;
    if (enable && m_scrollBar == nullptr) {
        m_scrollBar = new QScrollBar(Qt::Vertical, this);  // owned by this widget
        m_scrollBar->hide();
        m_scrollBar->setStyleSheet(QStringLiteral(
            "QScrollBar:vertical{background:transparent;width:8px;margin:0;}"
            "QScrollBar::handle:vertical{background:#3A404C;border-radius:4px;min-height:24px;}"
            "QScrollBar::handle:vertical:hover{background:#566070;}"
            "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
            "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"));
        QObject::connect(m_scrollBar, &QScrollBar::valueChanged, this,
                         [this](int value) { SetScrollPos(value); });
    }
    NeedUpdate();
}

void CContainerUI::SetScrollPos(int pos) {
    if (pos == m_scrollPos) {
        return;
    }
    m_scrollPos = std::max(pos, 0);
    SetPos(m_rcItem);
}

QRect CContainerUI::ContentRect() const {
    QRect rc = m_rcItem;
    if (m_pManager) {
        rc = rc.marginsRemoved(m_pManager->ScaleMargins(m_rcInset));
    }
    if (m_scrollBar != nullptr && m_scrollBar->isVisibleTo(this)) {
        rc.setRight(rc.right() - Scaled(kScrollBarWidth));
    }
    return rc;
}

int CContainerUI::UpdateScrollBar(int contentHeight) {
    if (m_scrollBar == nullptr) {
        return 0;
    }
    const QRect view = ContentRect();
    const int overflow = contentHeight - view.height();
    if (!m_bVScroll || overflow <= 0) {
        m_scrollBar->hide();
        m_scrollPos = 0;
        return 0;
    }
    m_scrollPos = std::min(m_scrollPos, overflow);
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, overflow);
    m_scrollBar->setPageStep(view.height());
    m_scrollBar->setValue(m_scrollPos);
    const int width = Scaled(kScrollBarWidth);
    m_scrollBar->setGeometry(m_rcItem.width() - width, 0, width, m_rcItem.height());
    m_scrollBar->show();
    m_scrollBar->raise();
    return m_scrollPos;
}

void CContainerUI::PlaceFloatChild(CControlUI* child) {
    const QRect pos =
        m_pManager ? m_pManager->ScaleRect(child->GetFloatPos()) : child->GetFloatPos();
    QSize size = child->EstimateSize(m_rcItem.size());
    if (size.width() <= 0) {
        size.setWidth(pos.width());
    }
    if (size.height() <= 0) {
        size.setHeight(pos.height());
    }
    child->SetPos(QRect(m_rcItem.topLeft() + pos.topLeft(), size));
}

void CContainerUI::SetPos(const QRect& rc) {
    CControlUI::SetPos(rc);
    const QRect content = ContentRect();
    for (CControlUI* child : m_items) {
        if (!child->IsVisible()) {
            continue;
        }
        if (child->IsFloat()) {
            PlaceFloatChild(child);
        } else {
            child->SetPos(content.marginsRemoved(
                m_pManager ? m_pManager->ScaleMargins(child->GetPadding()) : child->GetPadding()));
        }
    }
}

void CContainerUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "inset") {
        SetInset(attr::ParseMargins(value));
    } else if (key == "childpadding") {
        SetChildPadding(attr::ParseInt(value));
    } else if (key == "vscrollbar") {
        EnableVScroll(attr::ParseBool(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    CControlUI::SetManager(manager, parent);
    for (CControlUI* child : m_items) {
        child->SetManager(manager, this);
    }
}

CControlUI* CContainerUI::FindControl(const QString& name) {
    if (CControlUI* self = CControlUI::FindControl(name)) {
        return self;
    }
    for (CControlUI* child : m_items) {
        if (CControlUI* found = child->FindControl(name)) {
            return found;
        }
    }
    return nullptr;
}

void CContainerUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL && m_scrollBar != nullptr &&
        m_scrollBar->isVisibleTo(this)) {
        const int step = Scaled(kWheelStep);
        SetScrollPos(std::clamp(m_scrollPos + (event.wParam != 0 ? step : -step), 0,
                                m_scrollBar->maximum()));
        return;
    }
    CControlUI::DoEvent(event);
}

namespace {

// Lays out the children along one axis: fixed extents first, the rest shared equally.
template <bool Vertical>
int LayoutLine(CPaintManagerUI* manager, const std::vector<CControlUI*>& items, QRect content,
               int childPadding, int offset) {
    auto scale = [manager](int v) { return manager ? manager->ScaleValue(v) : v; };
    auto margins = [manager](const QMargins& m) { return manager ? manager->ScaleMargins(m) : m; };
    auto along = [](QSize s) { return Vertical ? s.height() : s.width(); };
    auto across = [](QSize s) { return Vertical ? s.width() : s.height(); };
    auto before = [](const QMargins& m) { return Vertical ? m.top() : m.left(); };
    auto after = [](const QMargins& m) { return Vertical ? m.bottom() : m.right(); };
    auto sideA = [](const QMargins& m) { return Vertical ? m.left() : m.top(); };
    auto sideB = [](const QMargins& m) { return Vertical ? m.right() : m.bottom(); };

    const int space = along(content.size());
    const int gap = scale(childPadding);
    int fixedTotal = 0;
    int adjustables = 0;
    int shown = 0;
    for (CControlUI* child : items) {
        if (!child->IsVisible() || child->IsFloat()) {
            continue;
        }
        const QMargins pad = margins(child->GetPadding());
        const int extent = along(child->EstimateSize(content.size()));
        if (extent <= 0) {
            ++adjustables;
        }
        fixedTotal += std::max(extent, 0) + before(pad) + after(pad);
        ++shown;
    }
    fixedTotal += std::max(shown - 1, 0) * gap;
    const int share = adjustables > 0 ? std::max(space - fixedTotal, 0) / adjustables : 0;
    int remainder = adjustables > 0 ? std::max(space - fixedTotal, 0) % adjustables : 0;

    int cursor = (Vertical ? content.top() : content.left()) - offset;
    const int crossStart = Vertical ? content.left() : content.top();
    const int crossSpace = across(content.size());
    for (CControlUI* child : items) {
        if (!child->IsVisible() || child->IsFloat()) {
            continue;
        }
        const QMargins pad = margins(child->GetPadding());
        const QSize estimate = child->EstimateSize(content.size());
        int extent = along(estimate);
        if (extent <= 0) {
            extent = share + (remainder > 0 ? 1 : 0);
            remainder = std::max(remainder - 1, 0);
        }
        int crossExtent = across(estimate);
        if (crossExtent <= 0) {
            crossExtent = crossSpace - sideA(pad) - sideB(pad);
        }
        cursor += before(pad);
        const int crossPos = crossStart + sideA(pad);
        const QRect rc = Vertical ? QRect(crossPos, cursor, crossExtent, extent)
                                  : QRect(cursor, crossPos, extent, crossExtent);
        child->SetPos(rc);
        cursor += extent + after(pad) + gap;
    }
    return fixedTotal + share * adjustables;
}

}  // namespace

void CVerticalLayoutUI::SetPos(const QRect& rc) {
    CControlUI::SetPos(rc);
    // Measure first (no offset), then scroll when the content overflows.
    const int content = LayoutLine<true>(m_pManager, m_items, ContentRect(), m_iChildPadding, 0);
    const int offset = UpdateScrollBar(content);
    if (offset != 0 || (m_scrollBar != nullptr && m_scrollBar->isVisibleTo(this))) {
        LayoutLine<true>(m_pManager, m_items, ContentRect(), m_iChildPadding, offset);
    }
    for (CControlUI* child : m_items) {
        if (child->IsVisible() && child->IsFloat()) {
            PlaceFloatChild(child);
        }
    }
}

void CHorizontalLayoutUI::SetPos(const QRect& rc) {
    CControlUI::SetPos(rc);
    LayoutLine<false>(m_pManager, m_items, ContentRect(), m_iChildPadding, 0);
    for (CControlUI* child : m_items) {
        if (child->IsVisible() && child->IsFloat()) {
            PlaceFloatChild(child);
        }
    }
}

bool CTabLayoutUI::SelectItem(int index, bool triggerEvent) {
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    if (index == m_iCurSel) {
        return true;
    }
    const int old = m_iCurSel;
    m_iCurSel = index;
    ShowCurrent();
    NeedUpdate();
    if (triggerEvent && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, static_cast<WPARAM>(m_iCurSel), old);
    }
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* page, bool triggerEvent) {
    return SelectItem(GetItemIndex(page), triggerEvent);
}

void CTabLayoutUI::ShowCurrent() {
    for (int i = 0; i < GetCount(); ++i) {
        GetItemAt(i)->SetInternVisible(i == m_iCurSel);
    }
}

bool CTabLayoutUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) {
        return false;
    }
    if (m_iCurSel < 0 || index == m_iInitSel) {
        m_iCurSel = index;  // the first page, or the page the layout selects
    } else if (index <= m_iCurSel) {
        ++m_iCurSel;
    }
    ShowCurrent();
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control, doNotDestroy)) {
        return false;
    }
    if (index < m_iCurSel || m_iCurSel >= GetCount()) {
        --m_iCurSel;
    }
    if (m_iCurSel < 0 && GetCount() > 0) {
        m_iCurSel = 0;
    }
    ShowCurrent();
    return true;
}

void CTabLayoutUI::RemoveAll() {
    CContainerUI::RemoveAll();
    m_iCurSel = -1;
}

void CTabLayoutUI::SetPos(const QRect& rc) {
    CControlUI::SetPos(rc);
    const QRect content = ContentRect();
    for (CControlUI* child : m_items) {
        const QMargins pad =
            m_pManager ? m_pManager->ScaleMargins(child->GetPadding()) : child->GetPadding();
        child->SetPos(content.marginsRemoved(pad));
    }
}

void CTabLayoutUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QStringLiteral("selectedid"), Qt::CaseInsensitive) == 0) {
        m_iInitSel = attr::ParseInt(value);
        SelectItem(m_iInitSel, false);
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

}  // namespace dui
