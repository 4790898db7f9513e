#pragma once
// The audio colour page's edits of a device's audio-lighting record: which colour the page's
// editors act on (the bar colour when ColorTypeFlags is 1, else the background), and what a new
// colour or one edited channel does to the record. Changing the bar colour ends the seven-colour
// bars; changing the background keeps them.

#include <cstdint>
#include <string_view>

#include "profiles/ProfileRecords.h"

// The edited colour as 0xRRGGBB.
uint32_t EditedAudioColour(const AudioLightInfo& info);
AudioLightInfo WithEditedAudioColour(AudioLightInfo info, uint32_t rgb);
// Channel 0-2 of the edited colour from an edit's text: a decimal number, above 255 taken as
// 255; empty or not a number is 0.
AudioLightInfo WithEditedAudioChannel(AudioLightInfo info, int channel, std::string_view text);
