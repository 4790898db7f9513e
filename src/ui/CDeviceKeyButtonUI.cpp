#include "ui/CDeviceKeyButtonUI.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "ui/CSelectPanelUI.h"

namespace {

constexpr uint32_t kCapColour = 0xFF26282C;
constexpr uint32_t kCapEdgeColour = 0xFF4A4E55;
constexpr uint32_t kMarkColour = 0xFFFFFFFF;
constexpr uint32_t kCaptionOnBrightColour = 0xFF15161A;
// The changed-key mark: bright enough to be seen on a dark cap and beside any lit face.
constexpr uint32_t kEditMarkColour = 0xFFFF9F1A;
constexpr uint32_t kEditMarkEdgeColour = 0xFF15161A;
// Perceived lightness (0-255) above which a light caption would vanish into the lit face.
constexpr uint32_t kBrightFaceLightness = 150;

uint32_t LitColour(uint32_t colour, uint32_t level) {
    const auto scale = [level](uint32_t channel) { return (channel & 0xFF) * level / 255; };
    return 0xFF000000 | (scale(colour) << 16) | (scale(colour >> 8) << 8) | scale(colour >> 16);
}

uint32_t Lightness(uint32_t argb) {
    const uint32_t red = (argb >> 16) & 0xFF;
    const uint32_t green = (argb >> 8) & 0xFF;
    const uint32_t blue = argb & 0xFF;
    return (red * 299 + green * 587 + blue * 114) / 1000;
}

// The cap's outline, its corner rounding and its face inside.
struct CapGeometry {
    QRect cap;
    QRect face;
    int round;
};

CapGeometry GeometryOf(const QRect& item) {
    const QRect cap = item.adjusted(1, 1, -1, -1);
    const int side = std::min(cap.width(), cap.height());
    const int inset = std::max(2, side / 8);
    return {cap, cap.adjusted(inset, inset, -inset, -inset), std::max(2, side / 6)};
}

}  // namespace

void CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "lightimage") {
        m_lightImage = value;
    } else if (key == "keysetimage") {
        m_keySetImage = value;
    } else if (key == "keyunsetimage") {
        m_keyUnsetImage = value;
    } else if (key != "gmnametextcolor") {
        CButtonUI::SetAttribute(name, value);
    }
}

void CDeviceKeyButtonUI::DoEvent(dui::TEventUI& event) {
    if (event.Type == dui::UIEVENT_DBLCLICK && IsEnabled() && m_rcItem.contains(event.ptMouse)) {
        m_uButtonState |= dui::UISTATE_PUSHED | dui::UISTATE_CAPTURED;
        if (m_pManager != nullptr) {
            m_pManager->SendNotify(this, dui::DUI_MSGTYPE_DBCLICK);
        }
        Invalidate();
        return;
    }
    CButtonUI::DoEvent(event);
}

// A key cap whose face glows in the light's colour, so the page reads as the product even
// where the skin gives no pictures; the skin's images go over it.
void CDeviceKeyButtonUI::PaintStatusImage(QPainter& painter) {
    PaintCapBody(painter);
    if (m_lightShown) {
        const CapGeometry geometry = GeometryOf(m_rcItem);
        dui::CRenderEngine::DrawColor(painter, geometry.face, FaceColour(), geometry.round);
    }
    PaintOverFace(painter);
}

void CDeviceKeyButtonUI::PaintText(QPainter& painter) {
    DrawCaption(painter, HasBrightFace());
}

void CDeviceKeyButtonUI::DrawCaption(QPainter& painter, bool brightFace) {
    DrawText(painter, ShownCaption(),
             brightFace ? kCaptionOnBrightColour
                        : StateColor(m_dwTextColor, m_dwHotTextColor, m_dwPushedTextColor,
                                     m_dwDisabledTextColor));
}

void CDeviceKeyButtonUI::SetCaption(const QString& caption) {
    if (m_caption != caption) {
        m_caption = caption;
        Invalidate();
    }
}

QString CDeviceKeyButtonUI::ShownCaption() const {
    const QString legend = GetText();
    // A legend of symbols alone (arrows, a sun) reads the same in every language.
    const bool symbols =
        !legend.isEmpty() &&
        std::none_of(legend.begin(), legend.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (m_caption.isEmpty() || symbols) {
        return legend;
    }
    const QFont font = m_pManager != nullptr ? m_pManager->GetFont(GetFont()) : QFont();
    // Before the first layout there is no width to judge by: the name is kept.
    const int room = TextRect().width();
    return room <= 0 || QFontMetrics(font).horizontalAdvance(m_caption) <= room ? m_caption
                                                                                : GetText();
}

void CDeviceKeyButtonUI::PaintCap(QPainter& painter, bool brightFace) {
    PaintBkColor(painter);
    PaintBkImage(painter);
    PaintCapBody(painter);
    // The face is cut out with its rounded, smoothed edge; the picture fills it from below.
    const CapGeometry geometry = GeometryOf(m_rcItem);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    dui::CRenderEngine::DrawColor(painter, geometry.face, 0xFF000000, geometry.round);
    painter.restore();
    PaintOverFace(painter);
    DrawCaption(painter, brightFace);
    PaintBorder(painter);
}

void CDeviceKeyButtonUI::PaintCapBody(QPainter& painter) {
    const CapGeometry geometry = GeometryOf(m_rcItem);
    dui::CRenderEngine::DrawColor(painter, geometry.cap, kCapColour, geometry.round);
}

void CDeviceKeyButtonUI::PaintOverFace(QPainter& painter) {
    CButtonUI::PaintStatusImage(painter);
    if (m_lightShown && !m_lightImage.isEmpty()) {
        dui::CRenderEngine::DrawImageString(painter, m_pManager, m_rcItem, m_lightImage);
    }
    if (!m_keyUnsetImageHidden && !m_keyUnsetImage.isEmpty()) {
        dui::CRenderEngine::DrawImageString(painter, m_pManager, m_rcItem, m_keyUnsetImage);
    }
    if (!m_keySetImageHidden && !m_keySetImage.isEmpty()) {
        dui::CRenderEngine::DrawImageString(painter, m_pManager, m_rcItem, m_keySetImage);
    }
    const CapGeometry geometry = GeometryOf(m_rcItem);
    const bool marked = m_panelSelected || (m_uButtonState & dui::UISTATE_PUSHED) != 0;
    dui::CRenderEngine::DrawBorder(painter, geometry.cap, marked ? 2 : 1,
                                   marked ? kMarkColour : kCapEdgeColour, geometry.round);
    if (m_editFlag) {
        PaintEditMark(painter);
    }
}

// A triangle in the cap's top-right corner, over the face's edge, so it shows whatever colour
// the face is lit in.
void CDeviceKeyButtonUI::PaintEditMark(QPainter& painter) {
    const QRect cap = GeometryOf(m_rcItem).cap;
    const int side = std::max(6, std::min(cap.width(), cap.height()) / 3);
    const QPointF corner(cap.right() + 1, cap.top());
    const QPolygonF mark{corner, corner - QPointF(side, 0), corner + QPointF(0, side)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dui::CRenderEngine::ToColor(kEditMarkEdgeColour), 1));
    painter.setBrush(dui::CRenderEngine::ToColor(kEditMarkColour));
    painter.drawPolygon(mark);
    painter.restore();
}

QRect CDeviceKeyButtonUI::FaceRect() const {
    return GeometryOf(m_rcItem).face;
}

uint32_t CDeviceKeyButtonUI::FaceColour() const {
    return m_lightShown ? LitColour(m_lightColour, m_lightLevel) : kCapColour;
}

bool CDeviceKeyButtonUI::HasBrightFace() const {
    return m_lightShown && Lightness(FaceColour()) > kBrightFaceLightness;
}

void CDeviceKeyButtonUI::SetManager(dui::CPaintManagerUI* manager, dui::CControlUI* parent) {
    CButtonUI::SetManager(manager, parent);
    auto* panel = dynamic_cast<CSelectPanelUI*>(parent);
    KeyPicture* picture = panel != nullptr ? &panel->Picture() : nullptr;
    if (m_picture != nullptr && m_picture != picture) {
        m_picture->LayoutChanged();  // the picture it leaves still shows it
    }
    m_picture = picture;
    m_capStale = true;
    // Qt skips the button when the panel paints: its paint would only cover the picture.
    setUpdatesEnabled(m_picture == nullptr);
}

void CDeviceKeyButtonUI::LeavePicture() {
    m_picture = nullptr;
}

void CDeviceKeyButtonUI::SetPos(const QRect& rc) {
    if (m_picture == nullptr) {
        CButtonUI::SetPos(rc);
        return;
    }
    // Every layout of the window passes here; only a key that moved costs the picture a redraw.
    if (rc != m_rcItem) {
        CButtonUI::SetPos(rc);
        m_picture->LayoutChanged();
    }
}

void CDeviceKeyButtonUI::SetVisible(bool visible) {
    CButtonUI::SetVisible(visible);
    Invalidate();
}

void CDeviceKeyButtonUI::SetInternVisible(bool visible) {
    CButtonUI::SetInternVisible(visible);
    Invalidate();
}

void CDeviceKeyButtonUI::Invalidate() {
    if (m_picture != nullptr) {
        m_picture->LookChanged(*this);
    } else {
        CButtonUI::Invalidate();
    }
}

void CDeviceKeyButtonUI::SetLightState(uint32_t colour, uint32_t level, bool shown) {
    m_lightColour = colour;
    m_lightLevel = level;
    m_lightShown = shown;
}

void CDeviceKeyButtonUI::SetKeySetImageHidden(bool hidden) {
    if (m_keySetImageHidden != hidden) {
        m_keySetImageHidden = hidden;
        Invalidate();
    }
}

void CDeviceKeyButtonUI::SetKeyUnsetImageHidden(bool hidden) {
    if (m_keyUnsetImageHidden != hidden) {
        m_keyUnsetImageHidden = hidden;
        Invalidate();
    }
}

void CDeviceKeyButtonUI::SetEditFlag(bool flag) {
    if (m_editFlag != flag) {
        m_editFlag = flag;
        Invalidate();
    }
}

void CDeviceKeyButtonUI::SetLightValue(const LightValue& value) {
    const bool wasShown = m_lightShown;
    SetLightState(value.red | (value.green << 8) | (value.blue << 16), value.brightness, true);
    // Showing the light adds its image to the cap; a new colour only fills the face.
    if (m_picture != nullptr && wasShown) {
        m_picture->LightChanged(*this);
    } else {
        Invalidate();
    }
}

LightValue CDeviceKeyButtonUI::GetLightValue() const {
    return LightValue{static_cast<uint8_t>(m_lightColour), static_cast<uint8_t>(m_lightColour >> 8),
                      static_cast<uint8_t>(m_lightColour >> 16),
                      static_cast<uint8_t>(std::min<uint32_t>(m_lightLevel, 255))};
}
