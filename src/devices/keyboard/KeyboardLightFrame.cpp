#include "devices/keyboard/KeyboardLightFrame.h"

#include <algorithm>

KeyboardFrameBytes BuildFrameBytes(std::span<const LightValue> frame,
                                   std::span<const uint8_t> ledOfPosition, FrameScaling scaling) {
    KeyboardFrameBytes bytes{};
    const size_t positions = std::min(frame.size(), ledOfPosition.size());
    for (size_t position = 0; position < positions; ++position) {
        const size_t led = ledOfPosition[position];
        if (led > KeyboardLayout::kMaxLightIndex) {
            continue;
        }
        const LightValue& light = frame[position];
        const int factor = scaling == FrameScaling::ByBrightness ? light.brightness : 256;
        bytes[3 * led] = static_cast<uint8_t>(light.red * factor / 256);
        bytes[3 * led + 1] = static_cast<uint8_t>(light.green * factor / 256);
        bytes[3 * led + 2] = static_cast<uint8_t>(light.blue * factor / 256);
    }
    return bytes;
}
