// The lighting control's rules without a window: which controls each effect offers, how a
// colour edit's text becomes a component, how a dragged slider's writes are spaced, and what
// an effect number runs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lighting/ColourComponentText.h"
#include "lighting/LightControlLayout.h"
#include "lighting/LightEffectItems.h"
#include "lighting/SliderWriteDebouncer.h"

namespace {

// One row of an effect table. groups: M C P L S D as '+' or '-'. flags: x "light_color_layout"
// disabled, s same-mode shown, z zone combo, a audio combo and colour page 1, c custom colours,
// h speed hidden. first: the text key of the first direction button, without its affixes.
struct Row {
    std::vector<int> effects;
    const char* groups;
    const char* flags;
    const char* first;
};

LightControlLayout Expected(const Row& row, const char* second) {
    LightControlLayout layout;
    const std::string g = row.groups;
    const std::string f = row.flags;
    layout.multiColour = g[0] == '+';
    layout.colour = g[1] == '+';
    layout.palette = g[2] == '+';
    layout.brightness = g[3] == '+';
    layout.speed = g[4] == '+';
    layout.direction = g[5] == '+';
    layout.colourLayout = f.find('x') == std::string::npos;
    layout.sameMode = f.find('s') != std::string::npos;
    layout.zoneCombo = f.find('z') != std::string::npos;
    layout.audioCombo = f.find('a') != std::string::npos;
    layout.colourPage = layout.audioCombo ? 1 : 0;
    layout.customColours = f.find('c') != std::string::npos;
    layout.speedVisible = f.find('h') == std::string::npos;
    layout.firstDirection = std::string("light_set_") + row.first + "_text";
    layout.secondDirection = std::string("light_set_") + second + "_text";
    return layout;
}

const char* Opposite(const std::string& first) {
    if (first == "right_to_left")
        return "left_to_right";
    if (first == "clockwise")
        return "anticlockwise";
    if (first == "down_to_up")
        return "up_to_down";
    if (first == "up_to_down")
        return "down_to_up";
    return "inside_to_outside";  // outside_to_inside
}

void CheckTable(int kind, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        for (const int effect : row.effects) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " effect " + std::to_string(effect));
            EXPECT_EQ(LightControlLayoutFor(kind, effect), Expected(row, Opposite(row.first)));
        }
    }
}

TEST(LightControlLayoutTest, KeyboardEffects) {
    const std::vector<Row> rows = {
        {{1, 2}, "++++++", "", "right_to_left"},
        {{3, 24}, "++++++", "", "clockwise"},
        {{4}, "---++-", "xs", "right_to_left"},
        {{5, 23}, "+++++-", "s", "right_to_left"},
        {{6}, "++++--", "s", "right_to_left"},
        {{7, 8, 9, 10, 13, 14, 15, 22, 25}, "+++++-", "", "right_to_left"},
        {{11, 26}, "---++-", "x", "right_to_left"},
        {{12}, "---+++", "", "down_to_up"},
        {{16}, "++++--", "", "right_to_left"},
        {{17}, "---++-", "xzh", "right_to_left"},
        {{18}, "---+-+", "x", "outside_to_inside"},
        {{19}, "-+++--", "ch", "right_to_left"},
        {{20}, "------", "s", "right_to_left"},
        {{21}, "++++++", "", "up_to_down"},
        {{27}, "---++-", "", "right_to_left"},
        {{29}, "++++-+", "ah", "right_to_left"},
        {{30}, "---+--", "x", "right_to_left"},
        {{0, 28, 31, 255}, "------", "", "right_to_left"},
    };
    CheckTable(LightDeviceKind::kKeyboard, rows);
    CheckTable(LightDeviceKind::kKeyboardReceiver, rows);
}

TEST(LightControlLayoutTest, MouseEffects) {
    const std::vector<Row> rows = {
        {{0, 5}, "++++++", "", "down_to_up"},          {{1, 7, 8}, "---++-", "", "down_to_up"},
        {{2, 4, 6}, "+++++-", "", "down_to_up"},       {{3}, "-+++--", "", "down_to_up"},
        {{9, 10, 12, 40}, "------", "", "down_to_up"}, {{11}, "++++-+", "ah", "down_to_up"},
    };
    CheckTable(LightDeviceKind::kMouse, rows);
    CheckTable(LightDeviceKind::kMouseReceiver, rows);
}

TEST(LightControlLayoutTest, MousePadAndHeadsetEffects) {
    const std::vector<Row> rows = {
        {{0}, "++++++", "", "right_to_left"},
        {{1}, "---++-", "s", "right_to_left"},
        {{2, 4}, "+++++-", "s", "right_to_left"},
        {{3}, "-+++--", "s", "right_to_left"},
        {{5, 6, 7, 9, 20}, "------", "", "right_to_left"},
        {{8}, "------", "s", "right_to_left"},
    };
    CheckTable(LightDeviceKind::kMousePad, rows);
    CheckTable(LightDeviceKind::kHeadset, rows);
}

TEST(ColourComponentTest, EditTextsBecomeComponentsInRange) {
    const struct {
        const char* text;
        int value;
        const char* shown;
    } cases[] = {
        {"0", 0, "0"},
        {"128", 128, "128"},
        {"255", 255, "255"},
        {"256", 255, "255"},
        {"300", 255, "255"},
        {"", 0, "0"},
        {"-5", 0, "0"},
        {"007", 7, "7"},
        {"12a", 0, "0"},
        {" 5", 0, "0"},
        {"99999999999999999999", 255, "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ColourComponent component = ColourComponentOf(c.text);
        EXPECT_EQ(component.value, c.value);
        EXPECT_EQ(component.text, c.shown);
    }
}

using namespace std::chrono_literals;
using TimePoint = SliderWriteDebouncer::Clock::time_point;

TEST(SliderWriteDebouncerTest, ADragWritesAtMostOncePerIntervalAndEndsOnTheFinalValue) {
    for (const auto step : {1ms, 3ms, 7ms, 49ms, 50ms, 120ms}) {
        SCOPED_TRACE(step.count());
        SliderWriteDebouncer debouncer;
        std::vector<std::pair<TimePoint, int>> writes;
        const TimePoint start{1000s};
        TimePoint now = start;
        for (int value = 0; value < 200; ++value, now += step) {
            // The control's timer looks at the waiting value before each new one.
            if (const auto due = debouncer.Due(now)) {
                writes.emplace_back(now, *due);
            }
            if (const auto write = debouncer.Offer(value, now)) {
                writes.emplace_back(now, *write);
            }
        }
        const TimePoint end = now - step;
        if (const auto dueAt = debouncer.DueAt()) {
            EXPECT_LE(*dueAt - end, SliderWriteDebouncer::kInterval);
            const auto due = debouncer.Due(*dueAt);
            ASSERT_TRUE(due.has_value());
            writes.emplace_back(*dueAt, *due);
        }
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().second, 199);
        const auto duration = writes.back().first - start;
        EXPECT_LE(writes.size(), static_cast<size_t>(duration / 50ms) + 1);
        for (size_t i = 1; i < writes.size(); ++i) {
            EXPECT_GE(writes[i].first - writes[i - 1].first, SliderWriteDebouncer::kInterval);
        }
        EXPECT_FALSE(debouncer.Waiting());
    }
}

TEST(SliderWriteDebouncerTest, AQuietSliderWritesAtOnce) {
    SliderWriteDebouncer debouncer;
    EXPECT_EQ(debouncer.Offer(3, TimePoint{10s}), 3);
    EXPECT_EQ(debouncer.Due(TimePoint{11s}), std::nullopt);
    EXPECT_EQ(debouncer.Offer(1, TimePoint{12s}), 1);
    EXPECT_EQ(debouncer.Offer(2, TimePoint{12s} + 10ms), std::nullopt);
    EXPECT_EQ(debouncer.Due(TimePoint{12s} + 49ms), std::nullopt);
    EXPECT_EQ(debouncer.Due(TimePoint{12s} + 50ms), 2);
}

// The keyboard's 31 built-in effects (28: the effect list) and a library of two user effects.
TEST(LightEffectItemsTest, UserEffectsFollowTheBuiltInOnesAndPlayInTheEffectListMode) {
    constexpr int kList = 28;
    const LightEffectItems items(31, 2, kList);
    EXPECT_EQ(items.Count(), 33u);
    struct Case {
        int item;
        int mode;
        std::optional<size_t> userEffect;
    };
    const Case
        cases[] =
            {
                {0, 0, std::nullopt}, {5, 5, std::nullopt}, {30, 30, std::nullopt},
                {kList, kList, 0},    {31, kList, 0},       {32, kList, 1},
                {40, kList, 9},  // from a larger library: chosen still, nothing to play
            };
    for (const Case& c : cases) {
        const EffectItem item = items.At(c.item);
        EXPECT_EQ(item.mode, c.mode) << c.item;
        EXPECT_EQ(item.userEffect, c.userEffect) << c.item;
    }
    EXPECT_EQ(items.ItemOfUserEffect(1), 32);
    EXPECT_EQ(items.ItemOfUserEffect(2), std::nullopt);

    // Without a built-in list every number is the device's own.
    EXPECT_EQ(LightEffectItems(0, 2, kList).At(3).mode, 3);
    // Stored numbers are 8-bit: a user effect past 255 cannot be chosen.
    const LightEffectItems full(250, 10, kList);
    EXPECT_EQ(full.Count(), 256u);
    EXPECT_EQ(full.ItemOfUserEffect(5), 255);
    EXPECT_EQ(full.ItemOfUserEffect(6), std::nullopt);
}

}  // namespace
