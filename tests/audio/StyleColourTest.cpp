// The companion's colour levels for a music style: the style's levels scaled by the loudest
// value of the record, with silence dark and levels out of range bounded.
#include <gtest/gtest.h>

#include <vector>

#include "StyleColour.h"
#include "platform/SpectrumWire.h"

namespace {

TEST(StyleColour, LevelsFollowTheStyleAndTheLoudness) {
    struct Case {
        int32_t loudest;
        StyleLevels style;
        std::array<int32_t, 6> levels;
    };
    const std::vector<Case> cases{
        {0, {9, 9, 9}, {0, 0, 0, 0, 0, 0}},       {2000, {9, 0, 9}, {255, 0, 255, 0, 0, 0}},
        {1000, {9, 1, 0}, {127, 14, 0, 0, 0, 0}}, {5000, {3, 3, 3}, {85, 85, 85, 0, 0, 0}},
        {-40, {9, 9, 9}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SpectrumRecord record{};
        record[60] = c.loudest;
        // Values past the 125 levels are not sound and never light anything.
        record[400] = 2000;
        EXPECT_EQ(ColourLevels(record, c.style), c.levels) << c.loudest;
    }
}

TEST(StyleColour, ThePayloadsLevelsAreBoundedToZeroToNine) {
    const auto message = spectrum_wire::Encode(
        spectrum_wire::Kind::StyleColour, std::vector<int32_t>{4, 12, -3, 0, 0, 0, 0, 0, 0, 0});
    const std::span<const uint8_t> payload(message.data() + spectrum_wire::kHeaderSize,
                                           message.size() - spectrum_wire::kHeaderSize);
    EXPECT_EQ(StyleFromPayload(payload), (StyleLevels{4, 9, 0}));
}

}  // namespace
