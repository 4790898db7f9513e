#include "devices/keyboard/ui/KeyboardLightingPanel.h"

#include <algorithm>

#include "dui/CButtonUI.h"
#include "dui/CColorPaletteUI.h"
#include "dui/CComboUI.h"
#include "dui/CListUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CProgressUI.h"

namespace {

const QString kModeCombo = QStringLiteral("light_combo_modeSelect");
const QString kBrightnessSlider = QStringLiteral("deng_light_slider");
const QString kSpeedSlider = QStringLiteral("deng_speed_slider");
const QString kPalette = QStringLiteral("deng_Color_Pallet");
const QString kColourOption = QStringLiteral("color_option_");
constexpr int kEffectItemHeight = 30;

uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, KeyboardLightingPanel::kLevelMax));
}

void TakeColour(LightingState& state, uint32_t argb) {
    state.red = static_cast<uint8_t>(argb >> 16);
    state.green = static_cast<uint8_t>(argb >> 8);
    state.blue = static_cast<uint8_t>(argb);
    state.multiColour = 0;
}

uint32_t ColourOf(const LightingState& state) {
    return 0xFF000000u | (uint32_t{state.red} << 16) | (uint32_t{state.green} << 8) | state.blue;
}

}  // namespace

void KeyboardLightingPanel::SetEffects(const std::vector<std::string>& names,
                                       const std::vector<bool>& visible) {
    auto* combo = dynamic_cast<dui::CComboUI*>(m_page.FindControl(kModeCombo));
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new dui::CListLabelElementUI;
        item->SetText(QString::fromStdString(names[i]));
        item->SetResourceText(true);
        item->SetFixedHeight(kEffectItemHeight);
        item->SetVisible(i < visible.size() && visible[i]);
        combo->Add(item);
    }
}

void KeyboardLightingPanel::Show(const LightingState& state) {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(m_page.FindControl(kModeCombo))) {
        combo->SelectItem(state.mode, false, false);
    }
    if (auto* slider = dynamic_cast<dui::CSliderUI*>(m_page.FindControl(kBrightnessSlider))) {
        slider->SetMaxValue(kLevelMax);
        slider->SetValue(state.brightness);
    }
    if (auto* slider = dynamic_cast<dui::CSliderUI*>(m_page.FindControl(kSpeedSlider))) {
        slider->SetMaxValue(kLevelMax);
        slider->SetValue(state.speed);
    }
    if (auto* palette = dynamic_cast<dui::CColorPaletteUI*>(m_page.FindControl(kPalette))) {
        palette->SetSelectColor(ColourOf(state));
    }
}

std::optional<LightingState> KeyboardLightingPanel::Apply(const dui::TNotifyUI& msg,
                                                          LightingState state) const {
    if (msg.pSender == nullptr) {
        return std::nullopt;
    }
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT && name == kModeCombo) {
        const int index = dynamic_cast<dui::CComboUI*>(msg.pSender)->GetCurSel();
        if (index < 0 || index > 0xFF) {
            return std::nullopt;
        }
        state.mode = static_cast<uint8_t>(index);
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED &&
        (name == kBrightnessSlider || name == kSpeedSlider)) {
        const int value = dynamic_cast<dui::CProgressUI*>(msg.pSender)->GetValue();
        (name == kBrightnessSlider ? state.brightness : state.speed) = Level(value);
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_COLORCHANGED && name == kPalette) {
        TakeColour(state, dynamic_cast<dui::CColorPaletteUI*>(msg.pSender)->GetSelectColor());
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && name.startsWith(kColourOption)) {
        TakeColour(state, msg.pSender->GetBkColor());
        if (auto* palette = dynamic_cast<dui::CColorPaletteUI*>(m_page.FindControl(kPalette))) {
            palette->SetSelectColor(ColourOf(state));
        }
        return state;
    }
    return std::nullopt;
}
