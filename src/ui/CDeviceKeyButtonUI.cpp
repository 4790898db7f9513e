#include "ui/CDeviceKeyButtonUI.h"

#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"

namespace {

constexpr uint32_t kCapColour = 0xFF26282C;
constexpr uint32_t kCapEdgeColour = 0xFF4A4E55;
constexpr uint32_t kMarkColour = 0xFFFFFFFF;
constexpr uint32_t kCaptionOnBrightColour = 0xFF15161A;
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
    const QRect cap = m_rcItem.adjusted(1, 1, -1, -1);
    const int round = std::max(2, std::min(cap.width(), cap.height()) / 6);
    dui::CRenderEngine::DrawColor(painter, cap, kCapColour, round);
    if (m_lightShown) {
        const int inset = std::max(2, std::min(cap.width(), cap.height()) / 8);
        dui::CRenderEngine::DrawColor(painter, cap.adjusted(inset, inset, -inset, -inset),
                                      LitColour(m_lightColour, m_lightLevel), round);
    }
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
    const bool marked = m_panelSelected || (m_uButtonState & dui::UISTATE_PUSHED) != 0;
    dui::CRenderEngine::DrawBorder(painter, cap, marked ? 2 : 1,
                                   marked ? kMarkColour : kCapEdgeColour, round);
}

void CDeviceKeyButtonUI::PaintText(QPainter& painter) {
    if (m_lightShown && Lightness(LitColour(m_lightColour, m_lightLevel)) > kBrightFaceLightness) {
        DrawText(painter, GetText(), kCaptionOnBrightColour);
        return;
    }
    CButtonUI::PaintText(painter);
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
    SetLightState(value.red | (value.green << 8) | (value.blue << 16), value.brightness, true);
    Invalidate();
}

LightValue CDeviceKeyButtonUI::GetLightValue() const {
    return LightValue{static_cast<uint8_t>(m_lightColour), static_cast<uint8_t>(m_lightColour >> 8),
                      static_cast<uint8_t>(m_lightColour >> 16),
                      static_cast<uint8_t>(std::min<uint32_t>(m_lightLevel, 255))};
}
