#include "lighting/ui/CAudioLightingPanel.h"

#include <array>

#include "dui/CButtonUI.h"
#include "dui/CColorPaletteUI.h"
#include "dui/CComboUI.h"
#include "dui/CControlUI.h"
#include "dui/CPaintManagerUI.h"
#include "lighting/AudioColourEdit.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
const QString kSwatchPrefix = QStringLiteral("audiocolor_option_");
constexpr std::array<const char*, 3> kEdits{"deng_audioedit_R", "deng_audioedit_G",
                                            "deng_audioedit_B"};

void SetSelected(dui::CControlUI* control, bool selected) {
    if (auto* option = dynamic_cast<dui::COptionUI*>(control)) {
        option->Selected(selected, false);
    }
}

bool IsSelected(dui::CControlUI* control) {
    auto* option = dynamic_cast<dui::COptionUI*>(control);
    return option != nullptr && option->IsSelected();
}

}  // namespace

dui::CControlUI* CAudioLightingPanel::Find(const char* name) const {
    return page.FindControl(QLatin1String(name));
}

void CAudioLightingPanel::Show(const AudioLightInfo& info) {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Find("light_combo_audiomodeSelect"))) {
        combo->SelectItem(info.AudioMode, false, false);
    }
    const bool bar = info.ColorTypeFlags != 0;
    SetSelected(Find("audio_FgColor_check"), bar);
    SetSelected(Find("audio_BkColor_check"), !bar);
    if (dui::CControlUI* seven = Find("deng_7audiocolor_check")) {
        seven->SetEnabled(bar);
        if (bar) {
            SetSelected(seven, info.SevenColorFlags != 0);
        }
    }
    const uint32_t colour = EditedAudioColour(info);
    for (std::size_t channel = 0; channel < kEdits.size(); ++channel) {
        if (dui::CControlUI* edit = Find(kEdits[channel])) {
            edit->SetText(QString::number((colour >> ((2 - channel) * 8)) & 0xFF));
        }
    }
    if (auto* palette = dynamic_cast<dui::CColorPaletteUI*>(Find("deng_audioColor_Pallet"))) {
        palette->SetSelectColor(kOpaque | colour);
    }
    if (dui::CControlUI* swatch = Find("deng_audiocolordp_btn")) {
        swatch->SetBkColor(kOpaque | colour);
    }
    const bool colours = info.AudioMode != kStyleWithoutColours;
    for (const char* layout : {"light_audiocolor_layout", "audiocolorpallet_layout"}) {
        if (dui::CControlUI* control = Find(layout)) {
            control->SetEnabled(colours);
        }
    }
}

AudioLightInfo CAudioLightingPanel::Read(AudioLightInfo info, bool takeSwatch) const {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Find("light_combo_audiomodeSelect"));
        combo != nullptr && combo->GetCurSel() >= 0 && combo->GetCurSel() <= 0xFF) {
        info.AudioMode = static_cast<uint8_t>(combo->GetCurSel());
    }
    info.SevenColorFlags = IsSelected(Find("deng_7audiocolor_check")) ? 1 : 0;
    if (info.ColorTypeFlags != 0 && IsSelected(Find("audio_BkColor_check"))) {
        info.ColorTypeFlags = 0;
    } else if (info.ColorTypeFlags == 0 && IsSelected(Find("audio_FgColor_check"))) {
        info.ColorTypeFlags = 1;
    }
    if (dui::CControlUI* swatch = Find("deng_audiocolordp_btn"); takeSwatch && swatch != nullptr) {
        const uint32_t colour = swatch->GetBkColor() & 0xFFFFFFu;
        if (info.ColorTypeFlags != 0) {
            info.FgColorR = static_cast<uint8_t>(colour >> 16);
            info.FgColorG = static_cast<uint8_t>(colour >> 8);
            info.FgColorB = static_cast<uint8_t>(colour);
        } else {
            info.BkColorR = static_cast<uint8_t>(colour >> 16);
            info.BkColorG = static_cast<uint8_t>(colour >> 8);
            info.BkColorB = static_cast<uint8_t>(colour);
        }
    }
    return info;
}

std::optional<AudioLightInfo> CAudioLightingPanel::Apply(const dui::TNotifyUI& msg,
                                                         AudioLightInfo info) {
    if (msg.pSender == nullptr) {
        return std::nullopt;
    }
    const QString name = msg.pSender->GetName();
    if ((msg.sType == dui::DUI_MSGTYPE_ITEMSELECT &&
         name == QLatin1String("light_combo_audiomodeSelect")) ||
        (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED &&
         name == QLatin1String("deng_7audiocolor_check"))) {
        return Read(info, true);
    }
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED &&
        (name == QLatin1String("audio_BkColor_check") ||
         name == QLatin1String("audio_FgColor_check"))) {
        // The option being cleared by its group's new choice changes nothing.
        return IsSelected(msg.pSender) ? std::optional(Read(info, false)) : std::nullopt;
    }
    if (msg.sType == dui::DUI_MSGTYPE_COLORCHANGED &&
        name == QLatin1String("deng_audioColor_Pallet")) {
        auto* palette = dynamic_cast<dui::CColorPaletteUI*>(msg.pSender);
        return WithEditedAudioColour(Read(info, true), palette->GetSelectColor() & 0xFFFFFFu);
    }
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
        for (std::size_t channel = 0; channel < kEdits.size(); ++channel) {
            if (name == QLatin1String(kEdits[channel])) {
                return WithEditedAudioChannel(Read(info, false), static_cast<int>(channel),
                                              msg.pSender->GetText().trimmed().toStdString());
            }
        }
    }
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && name.startsWith(kSwatchPrefix)) {
        return WithEditedAudioColour(Read(info, true), msg.pSender->GetBkColor() & 0xFFFFFFu);
    }
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && name == QLatin1String("Close_bkColor_btn")) {
        AudioLightInfo read = Read(info, true);
        read.BkColorR = read.BkColorG = read.BkColorB = 0;
        return read;
    }
    return std::nullopt;
}
