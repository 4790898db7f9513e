#include "devices/mouse/MouseLightPreview.h"

#include <algorithm>

namespace {

constexpr int kMaxLevel = 4;

// A fully saturated colour at `position` of a wheel of `count` steps.
LightValue WheelColour(size_t position, size_t count) {
    const int sector = static_cast<int>(position * 6 * 256 / std::max<size_t>(count, 1));
    const auto up = static_cast<uint8_t>(sector % 256);
    const auto down = static_cast<uint8_t>(255 - sector % 256);
    switch (sector / 256) {
        case 0:
            return {255, up, 0, 0};
        case 1:
            return {down, 255, 0, 0};
        case 2:
            return {0, 255, up, 0};
        case 3:
            return {0, down, 255, 0};
        case 4:
            return {up, 0, 255, 0};
        default:
            return {255, 0, down, 0};
    }
}

}  // namespace

std::vector<LightValue> StillLightPreview(const LightingState& state, size_t lights) {
    const auto level =
        static_cast<uint8_t>(std::min<int>(state.brightness, kMaxLevel) * 255 / kMaxLevel);
    std::vector<LightValue> values(lights);
    for (size_t i = 0; i < lights; ++i) {
        LightValue value = state.multiColour != 0
                               ? WheelColour(i, lights)
                               : LightValue{state.red, state.green, state.blue, 0};
        value.brightness = level;
        values[i] = value;
    }
    return values;
}
