#include "dui/CProgressUI.h"

#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/UIAttributes.h"

namespace dui {

CProgressUI::CProgressUI() {
    m_uTextStyle = Qt::AlignCenter;
}

void CProgressUI::SetMinValue(int min) {
    m_nMin = min;
    m_nValue = std::max(m_nValue, m_nMin);
    Invalidate();
}

void CProgressUI::SetMaxValue(int max) {
    m_nMax = max;
    m_nValue = std::min(m_nValue, m_nMax);
    Invalidate();
}

void CProgressUI::SetValue(int value) {
    m_nValue = m_nMax >= m_nMin ? std::clamp(value, m_nMin, m_nMax) : value;
    Invalidate();
}

void CProgressUI::SetHorizontal(bool horizontal) {
    m_bHorizontal = horizontal;
    Invalidate();
}

void CProgressUI::SetForeColor(uint32_t argb) {
    m_dwForeColor = argb;
    Invalidate();
}

void CProgressUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "min") {
        SetMinValue(attr::ParseInt(value));
    } else if (key == "max") {
        SetMaxValue(attr::ParseInt(value));
    } else if (key == "value") {
        SetValue(attr::ParseInt(value));
    } else if (key == "hor" || key == "horizontal") {
        SetHorizontal(attr::ParseBool(value));
    } else if (key == "forecolor") {
        SetForeColor(attr::ParseColor(value));
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

QRect CProgressUI::DoneRect(const QRect& rc) const {
    const int range = m_nMax - m_nMin;
    if (range <= 0) {
        return {};
    }
    const double part = static_cast<double>(m_nValue - m_nMin) / range;
    if (m_bHorizontal) {
        return QRect(rc.left(), rc.top(), static_cast<int>(rc.width() * part), rc.height());
    }
    const int height = static_cast<int>(rc.height() * part);
    return QRect(rc.left(), rc.bottom() + 1 - height, rc.width(), height);
}

void CProgressUI::PaintStatusImage(QPainter& painter) {
    const QRect done = DoneRect(m_rcItem);
    if (done.isEmpty()) {
        return;
    }
    if (!m_sForeImage.isEmpty()) {
        painter.save();
        painter.setClipRect(done);
        DrawImage(painter, m_sForeImage);
        painter.restore();
        return;
    }
    painter.save();
    painter.setClipRect(done);
    CRenderEngine::DrawColor(painter, m_rcItem, m_dwForeColor, Scaled(m_nBorderRound));
    painter.restore();
}

QRect CSliderUI::TrackRect() const {
    const QSize thumb = m_pManager ? m_pManager->ScaleSize(m_szThumb) : m_szThumb;
    const int thickness = std::max(Scaled(4), 2);
    if (m_bHorizontal) {
        return QRect(m_rcItem.left() + thumb.width() / 2, m_rcItem.center().y() - thickness / 2 + 1,
                     m_rcItem.width() - thumb.width(), thickness);
    }
    return QRect(m_rcItem.center().x() - thickness / 2 + 1, m_rcItem.top() + thumb.height() / 2,
                 thickness, m_rcItem.height() - thumb.height());
}

QRect CSliderUI::ThumbRect() const {
    const QSize thumb = m_pManager ? m_pManager->ScaleSize(m_szThumb) : m_szThumb;
    const QRect track = TrackRect();
    const int range = std::max(m_nMax - m_nMin, 1);
    const double part = static_cast<double>(m_nValue - m_nMin) / range;
    QPoint centre;
    if (m_bHorizontal) {
        centre =
            QPoint(track.left() + static_cast<int>(track.width() * part), m_rcItem.center().y());
    } else {
        centre =
            QPoint(m_rcItem.center().x(), track.bottom() - static_cast<int>(track.height() * part));
    }
    QRect rc(QPoint(0, 0), thumb);
    rc.moveCenter(centre);
    return rc;
}

int CSliderUI::ValueAt(QPoint pt) const {
    const QRect track = TrackRect();
    double part = 0;
    if (m_bHorizontal) {
        part = track.width() > 0 ? static_cast<double>(pt.x() - track.left()) / track.width() : 0;
    } else {
        part =
            track.height() > 0 ? static_cast<double>(track.bottom() - pt.y()) / track.height() : 0;
    }
    part = std::clamp(part, 0.0, 1.0);
    const int raw = m_nMin + static_cast<int>(part * (m_nMax - m_nMin) + 0.5);
    const int stepped = m_nMin + (raw - m_nMin + m_nStep / 2) / m_nStep * m_nStep;
    return std::clamp(stepped, m_nMin, m_nMax);
}

void CSliderUI::UserSetValue(int value, const QString& type, bool reportUnchanged) {
    const int old = m_nValue;
    SetValue(value);
    if ((reportUnchanged || m_nValue != old) && m_pManager) {
        m_pManager->SendNotify(this, type, static_cast<WPARAM>(m_nValue), old);
    }
}

void CSliderUI::DoEvent(TEventUI& event) {
    if (!IsEnabled()) {
        CProgressUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            m_bDragging = true;
            m_uButtonState |= UISTATE_CAPTURED | UISTATE_PUSHED;
            UserSetValue(ValueAt(event.ptMouse), DUI_MSGTYPE_MOVEVALUECHANGED, false);
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_bDragging) {
                UserSetValue(ValueAt(event.ptMouse), DUI_MSGTYPE_MOVEVALUECHANGED, false);
            }
            return;
        case UIEVENT_BUTTONUP:
            if (m_bDragging) {
                m_bDragging = false;
                m_uButtonState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
                UserSetValue(ValueAt(event.ptMouse), DUI_MSGTYPE_VALUECHANGED, true);
            }
            return;
        case UIEVENT_SCROLLWHEEL:
            UserSetValue(m_nValue + (event.wParam != 0 ? -m_nStep : m_nStep),
                         DUI_MSGTYPE_VALUECHANGED, false);
            return;
        case UIEVENT_MOUSEENTER:
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        default:
            CProgressUI::DoEvent(event);
    }
}

void CSliderUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "step") {
        SetChangeStep(attr::ParseInt(value, 1));
    } else if (key == "thumbsize") {
        m_szThumb = attr::ParseSize(value);
    } else if (key == "thumbcolor") {
        m_dwThumbColor = attr::ParseColor(value);
    } else if (key == "trackcolor") {
        m_dwTrackColor = attr::ParseColor(value);
    } else if (key == "thumbimage") {
        m_sThumbImage = value;
    } else {
        CProgressUI::SetAttribute(name, value);
    }
}

void CSliderUI::PaintBkColor(QPainter& painter) {
    CRenderEngine::DrawColor(painter, m_rcItem, m_dwBkColor, Scaled(m_nBorderRound));
    const QRect track = TrackRect();
    const int round = std::min(track.width(), track.height()) / 2;
    CRenderEngine::DrawColor(painter, track, m_dwTrackColor, round);
}

void CSliderUI::PaintStatusImage(QPainter& painter) {
    const QRect track = TrackRect();
    const int round = std::min(track.width(), track.height()) / 2;
    const QRect thumb = ThumbRect();
    QRect done = track;
    if (m_bHorizontal) {
        done.setRight(thumb.center().x());
    } else {
        done.setTop(thumb.center().y());
    }
    CRenderEngine::DrawColor(painter, done, IsEnabled() ? m_dwForeColor : m_dwDisabledTextColor,
                             round);
    if (!m_sThumbImage.isEmpty() &&
        CRenderEngine::DrawImageString(painter, m_pManager, thumb, m_sThumbImage)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = (m_uButtonState & (UISTATE_HOT | UISTATE_CAPTURED)) != 0;
    if (active && IsEnabled()) {
        QColor halo = CRenderEngine::ToColor(m_dwForeColor);
        halo.setAlpha(70);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        const int grow = Scaled(4);
        painter.drawEllipse(QRectF(thumb.adjusted(-grow, -grow, grow, grow)));
    }
    painter.setPen(QPen(CRenderEngine::ToColor(IsEnabled() ? m_dwForeColor : m_dwDisabledTextColor),
                        std::max(Scaled(2), 1)));
    painter.setBrush(CRenderEngine::ToColor(m_dwThumbColor));
    painter.drawEllipse(QRectF(thumb).adjusted(1, 1, -1, -1));
    painter.restore();
}

void CSliderUI::PaintBorder(QPainter& /*painter*/) {}

}  // namespace dui
