#pragma once
// "R_light_slider", "G_light_slider", "B_light_slider" on the audio page of a lighting tab: the
// red, green and blue levels (0-9) of the chosen music style, which the audio companion colours
// the music with. Each page has its own three sliders; all of them show the same style.

#include <QString>

#include <optional>

#include "lighting/AudioStyleFile.h"

namespace dui {
class CControlUI;
class CPaintManagerUI;
}  // namespace dui

namespace style_level_sliders {

inline constexpr int kMaxLevel = 9;

// The channel (0 red, 1 green, 2 blue) a slider name stands for; nothing for other controls.
std::optional<int> ChannelOf(const QString& name);
// The chosen style's levels on the sliders of `page`, with "R %d", "G %d", "B %d" beside them.
void Show(dui::CPaintManagerUI& manager, dui::CControlUI* page, const AudioStyleSet& styles);
// `styles` with the chosen style's `channel` level set to `value`, bounded to 0-9.
AudioStyleSet WithLevel(AudioStyleSet styles, int channel, int value);

}  // namespace style_level_sliders
