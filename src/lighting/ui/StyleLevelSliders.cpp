#include "lighting/ui/StyleLevelSliders.h"

#include <algorithm>

#include "dui/CPaintManagerUI.h"
#include "dui/CProgressUI.h"

namespace style_level_sliders {

namespace {

constexpr char kChannelLetters[3] = {'R', 'G', 'B'};

QString SliderName(int channel) {
    return QLatin1Char(kChannelLetters[channel]) + QStringLiteral("_light_slider");
}

QString LabelName(int channel) {
    return QLatin1Char(kChannelLetters[channel]) + QStringLiteral("_light_label");
}

}  // namespace

std::optional<int> ChannelOf(const QString& name) {
    for (int channel = 0; channel < 3; ++channel) {
        if (name == SliderName(channel)) {
            return channel;
        }
    }
    return std::nullopt;
}

void Show(dui::CPaintManagerUI& manager, dui::CControlUI* page, const AudioStyleSet& styles) {
    const auto& levels = styles.levels[styles.selected % AudioStyleSet::kStyles];
    for (int channel = 0; channel < 3; ++channel) {
        const int level = levels[channel];
        if (auto* slider = dynamic_cast<dui::CProgressUI*>(
                manager.FindSubControlByName(page, SliderName(channel)))) {
            slider->SetMinValue(0);
            slider->SetMaxValue(kMaxLevel);
            slider->SetValue(level);
        }
        if (dui::CControlUI* label = manager.FindSubControlByName(page, LabelName(channel))) {
            label->SetText(
                QStringLiteral("%1 %2").arg(QLatin1Char(kChannelLetters[channel])).arg(level));
        }
    }
}

AudioStyleSet WithLevel(AudioStyleSet styles, int channel, int value) {
    if (channel < 0 || channel > 2) {
        return styles;
    }
    styles.levels[styles.selected % AudioStyleSet::kStyles][channel] =
        static_cast<uint8_t>(std::clamp(value, 0, kMaxLevel));
    return styles;
}

}  // namespace style_level_sliders
