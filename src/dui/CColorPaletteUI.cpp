#include "dui/CColorPaletteUI.h"

#include <QLinearGradient>
#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "dui/UIAttributes.h"

namespace dui {

namespace {
constexpr int kMarkerRadius = 7;
}

uint32_t CColorPaletteUI::GetSelectColor() const {
    return QColor::fromHsv(m_hue, m_saturation, m_brightness).rgba();
}

void CColorPaletteUI::SetSelectColor(uint32_t argb) {
    const QColor colour = QColor::fromRgba(argb | 0xFF000000u).toHsv();
    m_saturation = colour.hsvSaturation();
    m_brightness = colour.value();
    if (colour.hsvHue() >= 0) {
        m_hue = colour.hsvHue();  // a grey keeps the hue it had
    }
    Invalidate();
}

// The markers are drawn centred on the picked spot, so the areas keep a marker's radius clear.
QRect CColorPaletteUI::FieldRect() const {
    const int margin = Scaled(kMarkerRadius);
    QRect rc = m_rcItem.adjusted(margin, margin, -margin, 0);
    rc.setBottom(m_rcItem.bottom() - Scaled(m_barHeight) - Scaled(m_gap));
    return rc;
}

QRect CColorPaletteUI::BarRect() const {
    const int margin = Scaled(kMarkerRadius);
    return QRect(m_rcItem.left() + margin, m_rcItem.bottom() + 1 - Scaled(m_barHeight),
                 m_rcItem.width() - 2 * margin, Scaled(m_barHeight));
}

void CColorPaletteUI::PickAt(QPoint pt) {
    if (m_drag == Drag::Field) {
        const QRect field = FieldRect();
        const double x = std::clamp(
            static_cast<double>(pt.x() - field.left()) / std::max(field.width() - 1, 1), 0.0, 1.0);
        const double y = std::clamp(
            static_cast<double>(pt.y() - field.top()) / std::max(field.height() - 1, 1), 0.0, 1.0);
        m_hue = std::min(static_cast<int>(x * 360), 359);
        m_saturation = static_cast<int>((1.0 - y) * 255 + 0.5);
    } else if (m_drag == Drag::Bar) {
        const QRect bar = BarRect();
        const double x = std::clamp(
            static_cast<double>(pt.x() - bar.left()) / std::max(bar.width() - 1, 1), 0.0, 1.0);
        m_brightness = static_cast<int>(x * 255 + 0.5);
    }
    Invalidate();
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
    if (!IsEnabled()) {
        CControlUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            m_drag = FieldRect().contains(event.ptMouse) ? Drag::Field
                     : BarRect().contains(event.ptMouse) ? Drag::Bar
                                                         : Drag::None;
            PickAt(event.ptMouse);
            return;
        case UIEVENT_MOUSEMOVE:
            PickAt(event.ptMouse);
            return;
        case UIEVENT_BUTTONUP:
            if (m_drag != Drag::None) {
                PickAt(event.ptMouse);
                m_drag = Drag::None;
                if (m_pManager) {
                    m_pManager->SendNotify(this, DUI_MSGTYPE_COLORCHANGED, GetSelectColor());
                }
            }
            return;
        default:
            CControlUI::DoEvent(event);
    }
}

void CColorPaletteUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "barheight") {
        m_barHeight = std::max(attr::ParseInt(value, 12), 4);
    } else if (key == "selectcolor") {
        SetSelectColor(attr::ParseColor(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CColorPaletteUI::PaintStatusImage(QPainter& painter) {
    const QRect field = FieldRect();
    const QRect bar = BarRect();
    const qreal round = Scaled(4);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient hues(field.topLeft(), field.topRight());
    for (int i = 0; i <= 6; ++i) {
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, m_brightness));
    }
    painter.setBrush(hues);
    painter.drawRoundedRect(QRectF(field), round, round);
    const int grey = m_brightness;
    QLinearGradient washOut(field.topLeft(), field.bottomLeft());
    washOut.setColorAt(0, QColor(grey, grey, grey, 0));
    washOut.setColorAt(1, QColor(grey, grey, grey, 255));
    painter.setBrush(washOut);
    painter.drawRoundedRect(QRectF(field), round, round);

    QLinearGradient shades(bar.topLeft(), bar.topRight());
    shades.setColorAt(0, Qt::black);
    shades.setColorAt(1, QColor::fromHsv(m_hue, m_saturation, 255));
    painter.setBrush(shades);
    painter.drawRoundedRect(QRectF(bar), bar.height() / 2.0, bar.height() / 2.0);

    // Markers: a ring on the field, a knob on the bar, both filled with the picked colour.
    const QPointF fieldMark(field.left() + m_hue / 359.0 * (field.width() - 1),
                            field.top() + (1.0 - m_saturation / 255.0) * (field.height() - 1));
    const QPointF barMark(bar.left() + m_brightness / 255.0 * (bar.width() - 1),
                          bar.center().y() + 0.5);
    const qreal radius = Scaled(kMarkerRadius);
    painter.setBrush(QColor::fromRgba(GetSelectColor()));
    painter.setPen(QPen(Qt::white, std::max<qreal>(Scaled(2), 1.5)));
    painter.drawEllipse(fieldMark, radius, radius);
    painter.drawEllipse(barMark, radius, radius);
    painter.restore();
}

}  // namespace dui
