#include "lighting/UserLightEffects.h"

#include <gtest/gtest.h>

#include <array>

#include "lighting/LightingTables.h"

using LightTables::kColourWheel;

namespace {

LightEffectStep Step(uint8_t type, int32_t timeMs, uint8_t multi = 0) {
    return {.type = type,
            .brightness = 4,
            .speed = 4,
            .direction = 0,
            .multiColour = multi,
            .red = 9,
            .green = 8,
            .blue = 7,
            .timeMs = timeMs};
}

TEST(EffectListPlayerTest, AnEmptyListGivesABlackFrame) {
    EffectListPlayer player;
    std::array<LightValue, 4> frame;
    frame.fill({1, 2, 3, 4});
    player.Play(frame, 0, 0);
    for (const LightValue& light : frame) {
        EXPECT_EQ(light, LightValue{});
    }
}

TEST(EffectListPlayerTest, MultiColourBreathingShowsTheFirstWheelEntry) {
    EffectListPlayer player;
    player.SetSteps({Step(0, 1000, 1)});
    std::array<LightValue, 4> frame{};
    for (int pass = 0; pass < 64; ++pass) {
        player.Play(frame, 0, 0);
    }
    EXPECT_EQ(frame[3], (LightValue{255, 1, 0, 254}));  // phase 64: breath curve 255
}

TEST(EffectListPlayerTest, StepsAdvanceAfterTheirTime) {
    EffectListPlayer player;
    player.SetSteps({Step(1, 100), Step(3, 50), Step(5, 10)});
    std::array<LightValue, 2> frame{};
    player.Play(frame, 1000, 0);
    EXPECT_EQ(frame[0], (LightValue{9, 8, 7, 255}));
    player.Play(frame, 1100, 0);
    EXPECT_EQ(player.CurrentStep(), 0u);  // exactly the time is not more than it
    player.Play(frame, 1101, 0);
    EXPECT_EQ(player.CurrentStep(), 1u);

    frame[1] = {5, 5, 5, 5};
    player.Play(frame, 1120, 0);  // type 3 draws nothing
    EXPECT_EQ(frame[1], (LightValue{5, 5, 5, 5}));
    player.Play(frame, 1152, 0);
    EXPECT_EQ(player.CurrentStep(), 2u);
    player.Play(frame, 1170, 0);
    player.Play(frame, 1171, 0);
    EXPECT_EQ(player.CurrentStep(), 0u);  // wraps after the last step
}

TEST(EffectListPlayerTest, WaveStepWalksTheWheelAcrossTheLights) {
    EffectListPlayer player;
    LightEffectStep wave = Step(4, 1000, 1);
    wave.direction = 1;
    player.SetSteps({wave});
    std::array<LightValue, 3> frame{};
    player.Play(frame, 0, 0);  // phase 1: start at 192 - 1
    EXPECT_EQ(frame[0], (LightValue{kColourWheel[191].red, kColourWheel[191].green,
                                    kColourWheel[191].blue, 255}));
    EXPECT_EQ(frame[1].blue, kColourWheel[11].blue);
}

TEST(EffectListPlayerTest, OutOfRangeStepValuesAreBounded) {
    EffectListPlayer player;
    LightEffectStep step = Step(0, -5, 0);
    step.brightness = 250;
    step.speed = 99;
    player.SetSteps({step, Step(200, 0)});
    std::array<LightValue, 2> frame{};
    for (int pass = 0; pass < 600; ++pass) {
        player.Play(frame, static_cast<uint32_t>(pass), 255);
        ASSERT_LT(player.CurrentStep(), 2u);
        ASSERT_LE(frame[1].brightness, 254);  // level 4 at most: breath × 255 / 256
    }
}

TEST(LightRecordSetTest, TypesActByTheirPresentRules) {
    LightRecordSet records;
    const auto record = [](uint8_t type, bool present) {
        return LightRecord{.type = type,
                           .brightness = 2,
                           .speed = 4,
                           .multiColour = 0,
                           .red = 40,
                           .green = 50,
                           .blue = 60,
                           .present = present};
    };
    records.SetRecords({record(1, false), record(0, false), record(4, false), record(0, true),
                        record(3, false), record(2, false)},
                       0);
    std::array<LightValue, 8> frame;
    frame.fill({1, 1, 1, 1});
    records.Apply(frame, 10);
    EXPECT_EQ(frame[0], (LightValue{40, 50, 60, 135}));
    EXPECT_EQ(frame[1], (LightValue{1, 1, 1, 1}));
    EXPECT_EQ(frame[2], LightValue{});
    EXPECT_EQ(frame[3], (LightValue{40, 50, 60, static_cast<uint8_t>(8 * 135 / 256)}));
    EXPECT_EQ(frame[4], (LightValue{1, 1, 1, 1}));
    EXPECT_EQ(frame[5], LightValue{});  // blink starts off
    records.Apply(frame, 200);          // speed 4: flips every 200 ms
    EXPECT_EQ(frame[5], (LightValue{40, 50, 60, 135}));
    EXPECT_EQ(frame[6], (LightValue{1, 1, 1, 1}));  // no record
}

TEST(LightRecordSetTest, MoreRecordsThanLightsAreIgnored) {
    LightRecordSet records;
    records.SetRecords(std::vector<LightRecord>(300, LightRecord{.type = 4}), 0);
    std::array<LightValue, 3> frame;
    frame.fill({1, 1, 1, 1});
    records.Apply(frame, 0);
    EXPECT_EQ(frame[2], LightValue{});
}

}  // namespace
