#include "lighting/ui/CLightControlUI.h"

#include <algorithm>

#include "dui/CButtonUI.h"
#include "dui/CColorPaletteUI.h"
#include "dui/CComboUI.h"
#include "dui/CContainerUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CProgressUI.h"
#include "lighting/ColourComponentText.h"
#include "lighting/LightEffectItems.h"
#include "lighting/LightingModes.h"

namespace {

const QString kModeCombo = QStringLiteral("light_combo_modeSelect");
const QString kZoneCombo = QStringLiteral("light_combo_ZZCCmodeSelect");
const QString kCustomCombo = QStringLiteral("light_combo_custommodeSelect");
const QString kBrightnessSlider = QStringLiteral("deng_light_slider");
const QString kSpeedSlider = QStringLiteral("deng_speed_slider");
const QString kPalette = QStringLiteral("deng_Color_Pallet");
const QString kColourOption = QStringLiteral("color_option_");
const QString kMultiColour = QStringLiteral("deng_7color_check");
const QString kFirstDirection = QStringLiteral("deng_FXL_check");
const QString kSecondDirection = QStringLiteral("deng_FXR_check");
const QString kLightRgbEdits[3] = {QStringLiteral("deng_edit_R"), QStringLiteral("deng_edit_G"),
                                   QStringLiteral("deng_edit_B")};
constexpr int kMaxSwatches = 64;

uint32_t ColourOf(const LightingState& state) {
    return 0xFF000000u | (uint32_t{state.red} << 16) | (uint32_t{state.green} << 8) | state.blue;
}

void TakeColour(LightingState& state, uint32_t argb) {
    state.red = static_cast<uint8_t>(argb >> 16);
    state.green = static_cast<uint8_t>(argb >> 8);
    state.blue = static_cast<uint8_t>(argb);
    state.multiColour = 0;
}

uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, CLightControlUI::kLevelMax));
}

}  // namespace

CLightControlUI::CLightControlUI(dui::CControlUI& owner, int kind,
                                 std::function<Clock::time_point()> clock)
    : page(owner), deviceKind(kind), now(std::move(clock)) {
    dueTimer.setSingleShot(true);
    QObject::connect(&dueTimer, &QTimer::timeout, [this] {
        if (dueCallback) {
            dueCallback();
        }
    });
}

template <typename T>
T* CLightControlUI::Find(const char* name) const {
    return dynamic_cast<T*>(page.FindControl(QString::fromLatin1(name)));
}

void CLightControlUI::SetEffects(const std::vector<std::string>& names,
                                 const std::vector<bool>& visible,
                                 const std::vector<std::string>& userEffects) {
    auto* combo = dynamic_cast<dui::CComboUI*>(page.FindControl(kModeCombo));
    if (combo == nullptr) {
        return;
    }
    const int selected = combo->GetCurSel();
    combo->RemoveAll();
    const LightEffectItems items(names.size(), userEffects.size(), KeyboardMode::kEffectList);
    for (size_t i = 0; i < items.Count(); ++i) {
        const bool builtIn = i < names.size();
        auto* item = new dui::CListLabelElementUI;
        item->SetText(QString::fromStdString(builtIn ? names[i] : userEffects[i - names.size()]));
        item->SetResourceText(builtIn);
        item->SetFixedHeight(kEffectItemHeight);
        item->SetVisible(!builtIn || (i < visible.size() && visible[i]));
        combo->Add(item);
    }
    combo->SelectItem(selected, false, false);
}

void CLightControlUI::Show(const LightingState& state) {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(page.FindControl(kModeCombo))) {
        // An effect the list lacks (a user effect gone from the library) shows no name rather
        // than the one chosen before.
        if (!combo->SelectItem(state.mode, false, false)) {
            combo->SelectItem(-1, false, false);
        }
    }
    if (auto* combo = dynamic_cast<dui::CComboUI*>(page.FindControl(kZoneCombo))) {
        combo->SelectItem(state.FurtherSetting(), false, false);
    }
    if (auto* combo = dynamic_cast<dui::CComboUI*>(page.FindControl(kCustomCombo))) {
        combo->SelectItem(state.customPage, false, false);
    }
    const std::pair<const QString*, uint8_t> sliderValues[] = {
        {&kBrightnessSlider, state.brightness}, {&kSpeedSlider, state.speed}};
    for (const auto& [name, value] : sliderValues) {
        if (auto* slider = dynamic_cast<dui::CSliderUI*>(page.FindControl(*name))) {
            slider->SetMaxValue(kLevelMax);
            slider->SetValue(value);
        }
    }
    if (auto* check = dynamic_cast<dui::COptionUI*>(page.FindControl(kMultiColour))) {
        check->Selected(state.multiColour != 0, false);
    }
    if (auto* first = dynamic_cast<dui::COptionUI*>(page.FindControl(kFirstDirection))) {
        first->Selected(state.direction == 1, false);
    }
    if (auto* second = dynamic_cast<dui::COptionUI*>(page.FindControl(kSecondDirection))) {
        second->Selected(state.direction != 1, false);
    }
    ShowColour(state);
    UpdateLayout(state.mode);
}

void CLightControlUI::ShowColour(const LightingState& state) {
    const uint32_t colour = ColourOf(state);
    if (auto* palette = dynamic_cast<dui::CColorPaletteUI*>(page.FindControl(kPalette))) {
        palette->SetSelectColor(colour);
    }
    const uint8_t components[3] = {state.red, state.green, state.blue};
    for (int i = 0; i < 3; ++i) {
        if (auto* edit = dynamic_cast<dui::CEditUI*>(page.FindControl(kLightRgbEdits[i]))) {
            edit->SetText(QString::number(components[i]));
        }
    }
    if (auto* swatch = Find<dui::CControlUI>("deng_colordp_btn")) {
        swatch->SetBkColor(colour);
    }
    // The preset holding the single colour is marked, unless the effect's own colours play.
    for (int i = 0; i < kMaxSwatches; ++i) {
        dui::CControlUI* option = page.FindControl(kColourOption + QString::number(i));
        if (option == nullptr) {
            break;
        }
        const bool marked =
            state.multiColour == 0 && (option->GetBkColor() | 0xFF000000u) == colour;
        option->SetBorderColor(marked ? kMarkedSwatchBorder : kSwatchBorder);
    }
}

void CLightControlUI::UpdateLayout(int effect) {
    const LightControlLayout layout = LightControlLayoutFor(deviceKind, effect);
    const auto enable = [this](const char* name, bool on) {
        if (auto* control = Find<dui::CControlUI>(name)) {
            control->SetEnabled(on);
        }
    };
    const auto show = [this](const char* name, bool on) {
        if (auto* control = Find<dui::CControlUI>(name)) {
            control->SetVisible(on);
        }
    };
    enable("lighteffect_layout", layout.effect);
    enable("deng_7color_check", layout.multiColour);
    enable("deng_color_layout", layout.colour);
    enable("colorpallet_layout", layout.palette);
    enable("deng_light_layout", layout.brightness);
    enable("deng_speed_layout", layout.speed);
    enable("deng_fx_layout", layout.direction);
    enable("light_color_layout", layout.colourLayout);
    show("deng_speed_layout", layout.speedVisible);
    show("light_combo_ZZCCmodeSelectLayout", layout.zoneCombo);
    show("light_combo_AudiomodeSelectLayout", layout.audioCombo);
    show("lightcustom_layout", layout.customColours);
    show("deng_same_mode", layout.sameMode);
    if (auto* tabs = Find<dui::CTabLayoutUI>("light_color_tablayout")) {
        tabs->SelectItem(layout.colourPage, false);
    }
    if (auto* first = Find<dui::CControlUI>("deng_FXL_check")) {
        first->SetText(QString::fromStdString(layout.firstDirection));
    }
    if (auto* second = Find<dui::CControlUI>("deng_FXR_check")) {
        second->SetText(QString::fromStdString(layout.secondDirection));
    }
}

std::optional<LightingState> CLightControlUI::Apply(const dui::TNotifyUI& msg,
                                                    LightingState state) {
    if (msg.pSender == nullptr) {
        return std::nullopt;
    }
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT &&
        (name == kModeCombo || name == kZoneCombo || name == kCustomCombo)) {
        const int index = dynamic_cast<dui::CComboUI*>(msg.pSender)->GetCurSel();
        if (index < 0 || index > 0xFF) {
            return std::nullopt;
        }
        if (name == kModeCombo) {
            state.mode = static_cast<uint8_t>(index);
            UpdateLayout(index);
        } else if (name == kZoneCombo) {
            state.further = (state.further & 0x00FFFFFFu) | (static_cast<uint32_t>(index) << 24);
        } else {
            state.customPage = static_cast<uint16_t>(index);
        }
        return state;
    }
    const bool sliderMoved = msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED ||
                             msg.sType == dui::DUI_MSGTYPE_VALUECHANGED;
    if (sliderMoved && (name == kBrightnessSlider || name == kSpeedSlider)) {
        const size_t which = name == kBrightnessSlider ? 0 : 1;
        const int value = dynamic_cast<dui::CProgressUI*>(msg.pSender)->GetValue();
        const auto write = sliders[which].Offer(value, now());
        if (!write) {
            ArmDueTimer();
            return std::nullopt;
        }
        (which == 0 ? state.brightness : state.speed) = Level(*write);
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED && name == kMultiColour) {
        state.multiColour = dynamic_cast<dui::COptionUI*>(msg.pSender)->IsSelected() ? 1 : 0;
        ShowColour(state);
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED &&
        (name == kFirstDirection || name == kSecondDirection)) {
        const auto* first = dynamic_cast<dui::COptionUI*>(page.FindControl(kFirstDirection));
        state.direction = first != nullptr && first->IsSelected() ? 1 : 0;
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_COLORCHANGED && name == kPalette) {
        TakeColour(state, dynamic_cast<dui::CColorPaletteUI*>(msg.pSender)->GetSelectColor());
        ShowColour(state);
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS &&
        std::find(std::begin(kLightRgbEdits), std::end(kLightRgbEdits), name) !=
            std::end(kLightRgbEdits)) {
        uint8_t* components[3] = {&state.red, &state.green, &state.blue};
        for (int i = 0; i < 3; ++i) {
            if (auto* edit = dynamic_cast<dui::CEditUI*>(page.FindControl(kLightRgbEdits[i]))) {
                *components[i] = ColourComponentOf(edit->GetText().toStdString()).value;
            }
        }
        state.multiColour = 0;
        ShowColour(state);
        return state;
    }
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && name.startsWith(kColourOption)) {
        TakeColour(state, msg.pSender->GetBkColor());
        ShowColour(state);
        return state;
    }
    return std::nullopt;
}

std::optional<LightingState> CLightControlUI::TakeDueWrite(LightingState state) {
    const Clock::time_point at = now();
    bool changed = false;
    for (size_t which = 0; which < sliders.size(); ++which) {
        if (const auto value = sliders[which].Due(at)) {
            (which == 0 ? state.brightness : state.speed) = Level(*value);
            changed = true;
        }
    }
    ArmDueTimer();
    return changed ? std::optional<LightingState>(state) : std::nullopt;
}

void CLightControlUI::ArmDueTimer() {
    std::optional<Clock::time_point> earliest;
    for (const SliderWriteDebouncer& slider : sliders) {
        if (const auto due = slider.DueAt(); due && (!earliest || *due < *earliest)) {
            earliest = due;
        }
    }
    if (!earliest) {
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*earliest - now());
    dueTimer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

CLightControlUI::CustomAction CLightControlUI::CustomButton(const dui::TNotifyUI& msg) const {
    if (msg.sType != dui::DUI_MSGTYPE_CLICK || msg.pSender == nullptr) {
        return CustomAction::None;
    }
    const QString name = msg.pSender->GetName();
    if (name == QStringLiteral("light_custom_all_on")) {
        return CustomAction::AllOn;
    }
    if (name == QStringLiteral("light_custom_all_off")) {
        return CustomAction::AllOff;
    }
    return CustomAction::None;
}
