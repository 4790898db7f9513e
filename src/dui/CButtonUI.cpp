#include "dui/CButtonUI.h"

#include <QPainter>
#include <QPainterPath>

#include "dui/CContainerUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/UIAttributes.h"

namespace dui {

CButtonUI::CButtonUI() {
    m_uTextStyle = Qt::AlignCenter;
    setCursor(Qt::PointingHandCursor);
}

bool CButtonUI::Activate() {
    if (!CControlUI::Activate()) {
        return false;
    }
    if (m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    }
    return true;
}

void CButtonUI::SetEnabled(bool enabled) {
    CControlUI::SetEnabled(enabled);
    if (!enabled) {
        m_uButtonState = UISTATE_DISABLED;
    }
}

void CButtonUI::DoEvent(TEventUI& event) {
    const bool inside = m_rcItem.contains(event.ptMouse);
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (inside && IsEnabled()) {
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Invalidate();
            }
            return;
        case UIEVENT_MOUSEMOVE:
            if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
                if (inside) {
                    m_uButtonState |= UISTATE_PUSHED;
                } else {
                    m_uButtonState &= ~UISTATE_PUSHED;
                }
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP:
            if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
                m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
                if (inside) {
                    Activate();
                }
            }
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) {
                m_uButtonState |= UISTATE_HOT;
                Invalidate();
            }
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        default:
            CLabelUI::DoEvent(event);
    }
}

void CButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "normalimage") {
        SetNormalImage(value);
    } else if (key == "hotimage") {
        SetHotImage(value);
    } else if (key == "pushedimage") {
        SetPushedImage(value);
    } else if (key == "disabledimage") {
        SetDisabledImage(value);
    } else if (key == "hotbkcolor") {
        m_dwHotBkColor = attr::ParseColor(value);
    } else if (key == "pushedbkcolor") {
        m_dwPushedBkColor = attr::ParseColor(value);
    } else if (key == "disabledbkcolor") {
        m_dwDisabledBkColor = attr::ParseColor(value);
    } else if (key == "hottextcolor") {
        m_dwHotTextColor = attr::ParseColor(value);
    } else if (key == "pushedtextcolor") {
        m_dwPushedTextColor = attr::ParseColor(value);
    } else if (key == "hotbordercolor") {
        m_dwHotBorderColor = attr::ParseColor(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

uint32_t CButtonUI::StateColor(uint32_t normal, uint32_t hot, uint32_t pushed,
                               uint32_t disabled) const {
    if (!IsEnabled()) {
        return disabled != 0 ? disabled : normal;
    }
    if ((m_uButtonState & UISTATE_PUSHED) != 0 && pushed != 0) {
        return pushed;
    }
    if ((m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0 && hot != 0) {
        return hot;
    }
    return normal;
}

void CButtonUI::PaintBkColor(QPainter& painter) {
    CRenderEngine::DrawColor(
        painter, m_rcItem,
        StateColor(m_dwBkColor, m_dwHotBkColor, m_dwPushedBkColor, m_dwDisabledBkColor),
        Scaled(m_nBorderRound));
}

void CButtonUI::PaintStatusImage(QPainter& painter) {
    const bool pushed = (m_uButtonState & UISTATE_PUSHED) != 0;
    const bool hot = (m_uButtonState & UISTATE_HOT) != 0;
    if (!IsEnabled() && DrawImage(painter, m_sDisabledImage)) {
    } else if (IsEnabled() && pushed && DrawImage(painter, m_sPushedImage)) {
    } else if (IsEnabled() && (hot || pushed) && DrawImage(painter, m_sHotImage)) {
    } else {
        DrawImage(painter, m_sNormalImage);
    }
    DrawImage(painter, m_sForeImage);
}

void CButtonUI::PaintText(QPainter& painter) {
    DrawText(
        painter, GetText(),
        StateColor(m_dwTextColor, m_dwHotTextColor, m_dwPushedTextColor, m_dwDisabledTextColor));
}

void CButtonUI::PaintBorder(QPainter& painter) {
    CRenderEngine::DrawBorder(painter, m_rcItem, Scaled(m_nBorderSize),
                              StateColor(m_dwBorderColor, m_dwHotBorderColor, 0, 0),
                              Scaled(m_nBorderRound));
}

COptionUI::~COptionUI() = default;

void COptionUI::SetGroup(const QString& group) {
    m_sGroupName = group;
}

void COptionUI::DoInit() {
    if (m_bSelected) {
        SelectBoundTab();
    }
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
    if (m_bSelected == selected) {
        return;
    }
    m_bSelected = selected;
    if (selected) {
        m_uButtonState |= UISTATE_SELECTED;
    } else {
        m_uButtonState &= ~UISTATE_SELECTED;
    }
    Invalidate();
    if (!m_pManager) {
        return;
    }
    if (selected && !m_sGroupName.isEmpty() && m_pManager->GetRoot() != nullptr) {
        for (COptionUI* other : DescendantsOf<COptionUI>(*m_pManager->GetRoot())) {
            if (other != this && other->m_sGroupName == m_sGroupName && other->m_bSelected) {
                other->Selected(false, triggerEvent);
            }
        }
    }
    if (selected) {
        SelectBoundTab();
    }
    if (triggerEvent) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
    }
}

void COptionUI::SelectBoundTab() {
    if (!m_pManager || m_sBindTabLayoutName.isEmpty() || m_iBindTabIndex < 0) {
        return;
    }
    if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pManager->FindControl(m_sBindTabLayoutName))) {
        tab->SelectItem(m_iBindTabIndex);
    }
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) {
        return false;
    }
    Selected(m_sGroupName.isEmpty() ? !m_bSelected : true);
    return true;
}

void COptionUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "group") {
        SetGroup(value);
    } else if (key == "selected") {
        Selected(attr::ParseBool(value), false);
    } else if (key == "selectedimage") {
        m_sSelectedImage = value;
    } else if (key == "selectedhotimage") {
        m_sSelectedHotImage = value;
    } else if (key == "selectedbkcolor") {
        m_dwSelectedBkColor = attr::ParseColor(value);
    } else if (key == "selectedtextcolor") {
        m_dwSelectedTextColor = attr::ParseColor(value);
    } else if (key == "selectedbordercolor") {
        m_dwSelectedBorderColor = attr::ParseColor(value);
    } else if (key == "bindtabindex") {
        BindTabIndex(attr::ParseInt(value, -1));
    } else if (key == "bindtablayoutname") {
        BindTabLayoutName(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void COptionUI::PaintBkColor(QPainter& painter) {
    if (m_bSelected && m_dwSelectedBkColor != 0) {
        CRenderEngine::DrawColor(painter, m_rcItem, m_dwSelectedBkColor, Scaled(m_nBorderRound));
        return;
    }
    CButtonUI::PaintBkColor(painter);
}

void COptionUI::PaintStatusImage(QPainter& painter) {
    if (m_bSelected) {
        const bool hot = (m_uButtonState & UISTATE_HOT) != 0;
        if ((hot && DrawImage(painter, m_sSelectedHotImage)) ||
            DrawImage(painter, m_sSelectedImage)) {
            DrawImage(painter, m_sForeImage);
            return;
        }
    }
    CButtonUI::PaintStatusImage(painter);
}

void COptionUI::PaintText(QPainter& painter) {
    if (m_bSelected && m_dwSelectedTextColor != 0 && IsEnabled()) {
        DrawText(painter, GetText(), m_dwSelectedTextColor);
        return;
    }
    CButtonUI::PaintText(painter);
}

void COptionUI::PaintBorder(QPainter& painter) {
    if (m_bSelected && m_dwSelectedBorderColor != 0) {
        CRenderEngine::DrawBorder(painter, m_rcItem, std::max(Scaled(m_nBorderSize), 1),
                                  m_dwSelectedBorderColor, Scaled(m_nBorderRound));
        return;
    }
    CButtonUI::PaintBorder(painter);
}

CCheckBoxUI::CCheckBoxUI() {
    m_uTextStyle = Qt::AlignLeft | Qt::AlignVCenter;
    m_rcTextPadding = QMargins(24, 0, 0, 0);  // room for the drawn box
}

bool CCheckBoxUI::Activate() {
    if (!CButtonUI::Activate()) {
        return false;
    }
    Selected(!m_bSelected);
    if (m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_CHECKCLICK, m_bSelected ? 1 : 0);
    }
    return true;
}

void CCheckBoxUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QStringLiteral("checkcolor"), Qt::CaseInsensitive) == 0) {
        m_dwCheckColor = attr::ParseColor(value);
    } else {
        COptionUI::SetAttribute(name, value);
    }
}

void CCheckBoxUI::PaintBkColor(QPainter& painter) {
    CRenderEngine::DrawColor(painter, m_rcItem, m_dwBkColor, 0);
}

void CCheckBoxUI::PaintBorder(QPainter& /*painter*/) {}

// Without images the box is drawn: a rounded square at the left, filled with a tick when set.
void CCheckBoxUI::PaintStatusImage(QPainter& painter) {
    if (!m_sNormalImage.isEmpty() || !m_sSelectedImage.isEmpty()) {
        COptionUI::PaintStatusImage(painter);
        return;
    }
    const int box = Scaled(16);
    const QRectF rc(m_rcItem.left() + 1, m_rcItem.center().y() - box / 2.0, box, box);
    const bool hot = (m_uButtonState & UISTATE_HOT) != 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = CRenderEngine::ToColor(m_dwCheckColor);
    if (m_bSelected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(IsEnabled() ? (hot ? accent.lighter(115) : accent)
                                     : CRenderEngine::ToColor(0xFF3A404C));
        painter.drawRoundedRect(rc, Scaled(4), Scaled(4));
        QPen tick(CRenderEngine::ToColor(0xFFFFFFFF), Scaled(2) < 2 ? 1.5 : Scaled(2));
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        QPainterPath path;
        path.moveTo(rc.left() + rc.width() * 0.25, rc.top() + rc.height() * 0.52);
        path.lineTo(rc.left() + rc.width() * 0.43, rc.top() + rc.height() * 0.70);
        path.lineTo(rc.left() + rc.width() * 0.76, rc.top() + rc.height() * 0.32);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    } else {
        painter.setPen(QPen(hot && IsEnabled() ? accent : CRenderEngine::ToColor(0xFF4A515E), 1.5));
        painter.setBrush(CRenderEngine::ToColor(0xFF16181D));
        painter.drawRoundedRect(rc.adjusted(0.75, 0.75, -0.75, -0.75), Scaled(4), Scaled(4));
    }
    painter.restore();
}

}  // namespace dui
