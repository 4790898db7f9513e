#include "StyleColour.h"

#include <algorithm>

#include "platform/SpectrumWire.h"

namespace {

constexpr int32_t kMaxStyleLevel = 9;
constexpr int32_t kFullColour = 255;
constexpr std::size_t kLevelValues = SpectrumLayout::kGroups * SpectrumLayout::kValuesPerGroup;

}  // namespace

StyleLevels StyleFromPayload(std::span<const uint8_t> payload) {
    StyleLevels style{};
    for (std::size_t i = 0; i < style.size() && (i + 1) * 4 <= payload.size(); ++i) {
        style[i] = std::clamp(spectrum_wire::ValueAt(payload, i), 0, kMaxStyleLevel);
    }
    return style;
}

std::array<int32_t, 6> ColourLevels(const SpectrumRecord& record, const StyleLevels& style) {
    const int32_t loudest =
        std::clamp(*std::max_element(record.begin(), record.begin() + kLevelValues), 0,
                   SpectrumLayout::kMaxLevel);
    std::array<int32_t, 6> levels{};
    for (std::size_t channel = 0; channel < style.size(); ++channel) {
        levels[channel] =
            kFullColour * style[channel] / kMaxStyleLevel * loudest / SpectrumLayout::kMaxLevel;
    }
    return levels;
}
