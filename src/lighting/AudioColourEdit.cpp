#include "lighting/AudioColourEdit.h"

#include <algorithm>

uint32_t EditedAudioColour(const AudioLightInfo& info) {
    if (info.ColorTypeFlags != 0) {
        return uint32_t{info.FgColorR} << 16 | uint32_t{info.FgColorG} << 8 | info.FgColorB;
    }
    return uint32_t{info.BkColorR} << 16 | uint32_t{info.BkColorG} << 8 | info.BkColorB;
}

AudioLightInfo WithEditedAudioColour(AudioLightInfo info, uint32_t rgb) {
    const auto red = static_cast<uint8_t>(rgb >> 16);
    const auto green = static_cast<uint8_t>(rgb >> 8);
    const auto blue = static_cast<uint8_t>(rgb);
    if (info.ColorTypeFlags != 0) {
        if (info.FgColorR != red || info.FgColorG != green || info.FgColorB != blue) {
            info.SevenColorFlags = 0;
        }
        info.FgColorR = red;
        info.FgColorG = green;
        info.FgColorB = blue;
    } else {
        info.BkColorR = red;
        info.BkColorG = green;
        info.BkColorB = blue;
    }
    return info;
}

AudioLightInfo WithEditedAudioChannel(AudioLightInfo info, int channel, std::string_view text) {
    if (channel < 0 || channel > 2) {
        return info;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            value = 0;
            break;
        }
        value = std::min(value * 10 + (c - '0'), 255);
    }
    const int shift = (2 - channel) * 8;
    const uint32_t colour =
        (EditedAudioColour(info) & ~(0xFFu << shift)) | static_cast<uint32_t>(value) << shift;
    return WithEditedAudioColour(info, colour);
}
