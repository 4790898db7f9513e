#include "devices/mouse/MouseDpi.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kSensorCode = 9;
constexpr size_t kStep = 11;
constexpr size_t kSliderMax = 12;
constexpr size_t kMinimum = 14;

uint16_t Word(std::span<const uint8_t, 34> info, size_t offset) {
    return static_cast<uint16_t>(info[offset] | (info[offset + 1] << 8));
}

// The leading decimal digits of the text, saturated well above any resolution.
long long LeadingNumber(std::string_view text) {
    constexpr long long kCeiling = 1'000'000;
    long long value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = std::min(kCeiling, value * 10 + (c - '0'));
    }
    return value;
}

}  // namespace

MouseDpiRange MouseDpiRange::FromDeviceInfo(std::span<const uint8_t, 34> info) {
    MouseDpiRange range;
    range.sensorCode = Word(info, kSensorCode);
    range.step = info[kStep];
    range.sliderMax = Word(info, kSliderMax);
    range.minimum = Word(info, kMinimum);
    return range;
}

int SliderToResolution(const MouseDpiRange& range, int slider) {
    if (range.Coarse() && slider > MouseDpiRange::kCoarseFromSlider) {
        return range.minimum + MouseDpiRange::kCoarseFromSlider * range.step +
               (slider - MouseDpiRange::kCoarseFromSlider) * MouseDpiRange::kCoarseStep;
    }
    return range.minimum + slider * range.step;
}

int ResolutionToSlider(const MouseDpiRange& range, std::string_view text) {
    if (range.step == 0) {
        return 0;
    }
    const long long value = std::max<long long>(LeadingNumber(text), range.minimum);
    // The coarse part starts where the fine part ends, so the two directions agree there.
    const long long coarseFrom =
        range.minimum + static_cast<long long>(MouseDpiRange::kCoarseFromSlider) * range.step;
    long long slider = 0;
    if (range.Coarse() && value > coarseFrom) {
        slider =
            (value - coarseFrom) / MouseDpiRange::kCoarseStep + MouseDpiRange::kCoarseFromSlider;
    } else {
        slider = (value - range.minimum) / range.step;
    }
    return static_cast<int>(std::min<long long>(slider, range.sliderMax));
}
