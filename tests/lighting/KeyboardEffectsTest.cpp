#include <gtest/gtest.h>

#include <array>

#include "lighting/KeyGeometry.h"
#include "lighting/KeyboardLightEngine.h"
#include "lighting/LightingTables.h"
#include "lighting/SharedFrames.h"

using namespace LightTables;

namespace {

LightValue At(const Rgb& colour, uint8_t brightness) {
    return {colour.red, colour.green, colour.blue, brightness};
}

class KeyboardEffectsTest : public ::testing::Test {
protected:
    KeyboardLightEngine engine{42};

    void StartMode(int mode, bool multi, int brightness = 4, int direction = 1) {
        LightingState& lighting = engine.Lighting();
        lighting.mode = static_cast<uint8_t>(mode);
        lighting.multiColour = multi ? 1 : 0;
        lighting.brightness = static_cast<uint8_t>(brightness);
        lighting.direction = static_cast<uint8_t>(direction);
        lighting.red = 10;
        lighting.green = 20;
        lighting.blue = 30;
        engine.ResetEffect();
        engine.SetUpMode(mode);
    }
    LightValue Light(int position) const { return engine.Frame()[position]; }
    uint8_t Reactive(int position) const { return engine.Effect().reactive[position]; }
};

TEST_F(KeyboardEffectsTest, ColumnWaveTakesTheWheelOrTheWaveCurvePerColumn) {
    StartMode(1, true);
    engine.RenderFrame(0);
    EXPECT_EQ(engine.Effect().shared.phase, 1);
    EXPECT_EQ(Light(120), At(kColourWheel[2], 255));        // column 0
    EXPECT_EQ(Light(0), At(kColourWheel[2 + 14], 255));     // column 2
    EXPECT_EQ(Light(118), At(kColourWheel[2 + 154], 255));  // column 22

    StartMode(1, false, 2);
    engine.RenderFrame(0);
    EXPECT_EQ(Light(120), (LightValue{10, 20, 30, 27 * 135 / 256}));
    EXPECT_EQ(Light(0), (LightValue{10, 20, 30, static_cast<uint8_t>(kWaveCurve[16] * 135 / 256)}));
}

TEST_F(KeyboardEffectsTest, RowWaveAndRingsOffsetByRowAndRing) {
    StartMode(12, true);
    engine.RenderFrame(0);
    EXPECT_EQ(Light(0), At(kColourWheel[2], 255));      // row 0
    EXPECT_EQ(Light(105), At(kColourWheel[122], 255));  // row 5

    StartMode(18, true, 3, 0);
    engine.RenderFrame(0);
    EXPECT_EQ(engine.Effect().shared.phase, 191);
    EXPECT_EQ(Light(51), At(kColourWheel[(191 + 7) % 192], 195));
    EXPECT_EQ(Light(41), At(kColourWheel[(191 + 84) % 192], 195));
}

TEST_F(KeyboardEffectsTest, StaticRingsInMultiColourAndSingleColourOtherwise) {
    StartMode(6, true);
    engine.RenderFrame(0);
    EXPECT_EQ(Light(51), At(kColourWheel[138], 255));
    EXPECT_EQ(Light(118), At(kColourWheel[6], 255));
    StartMode(6, false, 1);
    engine.RenderFrame(0);
    EXPECT_EQ(Light(125), (LightValue{10, 20, 30, 80}));
    EXPECT_EQ(Light(126), LightValue{});  // positions 126-169 keep their values
}

TEST_F(KeyboardEffectsTest, PaletteColourFollowsTheFurtherSetting) {
    struct Case {
        uint32_t further;
        int hue;
    };
    for (const Case c : {Case{1u << 24, 25}, Case{2u << 24, 70}, Case{3u << 24, 95},
                         Case{9u << 24, 174}, Case{0, 174}}) {
        StartMode(17, false);
        engine.Lighting().further = c.further;
        engine.RenderFrame(0);
        EXPECT_EQ(Light(0), At(kColourWheel[c.hue], 255));
        EXPECT_EQ(Light(169), At(kColourWheel[c.hue], 255));  // every light position
    }
}

TEST_F(KeyboardEffectsTest, CustomColoursChangeOnlyTheBrightness) {
    StartMode(19, false, 3);
    engine.Frame()[7] = {1, 2, 3, 0};
    engine.Frame()[140] = {4, 5, 6, 7};
    engine.RenderFrame(0);
    EXPECT_EQ(Light(7), (LightValue{1, 2, 3, 195}));
    EXPECT_EQ(Light(140), (LightValue{4, 5, 6, 7}));
}

TEST_F(KeyboardEffectsTest, OffBlanksEveryPosition) {
    engine.Frame().fill({9, 9, 9, 9});
    StartMode(20, true);
    engine.RenderFrame(0);
    for (const LightValue& light : engine.Frame()) {
        EXPECT_EQ(light, LightValue{});
    }
}

TEST_F(KeyboardEffectsTest, HueRampIsTheDefaultSetUp) {
    StartMode(11, true);
    EXPECT_EQ(engine.Effect().hue[0], 33);
    EXPECT_EQ(engine.Effect().hue[5], 6);  // 198 modulo 192
    engine.RenderFrame(0);
    EXPECT_EQ(Light(0), At(kColourWheel[34], 255));
}

TEST_F(KeyboardEffectsTest, TwinkleStartsFromThePresetAndRestartsAt192) {
    StartMode(15, false);
    EXPECT_EQ(Reactive(120), 52);           // column 0, row 1
    EXPECT_EQ(engine.Effect().hue[1], 18);  // column 3
    EXPECT_EQ(Reactive(41), 162);           // column 22, row 1
    engine.RenderFrame(0);
    EXPECT_EQ(Reactive(120), 54);
    EXPECT_EQ(Light(120), (LightValue{10, 20, 30, ScaleBrightness(kTwinkleCurve[54], 255)}));
}

TEST_F(KeyboardEffectsTest, SlowTwinklePresetDropsBy35Or98) {
    StartMode(22, true);
    // Column 0: 192 → 157 would be in 0-191, so it drops by 98 to 94.
    EXPECT_EQ(engine.Effect().secondCounter[105], 94);
    // Column 1: 184 → 86, 86 → 244 (8-bit), 244 → 209, 209 → 111, 111 → 13.
    const std::array<int, 5> column1 = {21, 42, 63, 84, 106};
    const std::array<int, 5> expected = {86, 244, 209, 111, 13};
    for (size_t i = 0; i < column1.size(); ++i) {
        EXPECT_EQ(engine.Effect().secondCounter[column1[i]], expected[i]) << i;
        EXPECT_EQ(engine.Effect().hue[column1[i]], 7);
    }
}

TEST_F(KeyboardEffectsTest, ReactiveRisesWhileHeldAndFadesAfterRelease) {
    StartMode(7, false, 4);
    engine.OnKeyEvent(50, kKeyPress);
    EXPECT_EQ(Reactive(50), 255);
    engine.RenderFrame(0);
    EXPECT_EQ(Reactive(50), 255);
    engine.OnKeyEvent(50, kKeyRelease);
    engine.RenderFrame(0);
    engine.RenderFrame(0);
    EXPECT_EQ(Reactive(50), 245);
    EXPECT_EQ(Light(50), (LightValue{10, 20, 30, 255 * 245 / 256}));
}

TEST_F(KeyboardEffectsTest, ReactiveGroupLightsNeighboursByDistance) {
    StartMode(25, false);
    engine.OnKeyEvent(51, kKeyPress);  // column 10, row 2
    EXPECT_EQ(Reactive(51), 255);
    for (const int near : {30, 72, 50, 52}) {
        EXPECT_EQ(Reactive(near), 150) << near;
    }
    for (const int diagonalOrTwoRows : {7, 92, 29, 31, 71, 73}) {
        EXPECT_EQ(Reactive(diagonalOrTwoRows), 90) << diagonalOrTwoRows;
    }
    for (const int twoColumns : {49, 53}) {
        EXPECT_EQ(Reactive(twoColumns), 60) << twoColumns;
    }
    EXPECT_EQ(Reactive(28), 0);

    engine.OnKeyEvent(51, kKeyRelease);
    EXPECT_EQ(Reactive(30), 135);
    EXPECT_EQ(Reactive(29), 0);
    EXPECT_EQ(Reactive(49), 0);
    EXPECT_EQ(engine.Effect().keyState[51], KeyState::Released);
    EXPECT_EQ(engine.Effect().keyState[30], KeyState::Released);
}

TEST_F(KeyboardEffectsTest, ReactiveGroupKeepsKeysAnotherHeldKeyCovers) {
    StartMode(25, false);
    engine.OnKeyEvent(51, kKeyPress);
    engine.OnKeyEvent(52, kKeyPress);  // column 11, row 2
    engine.OnKeyEvent(51, kKeyRelease);
    EXPECT_EQ(engine.Effect().keyState[51], KeyState::Held);  // a neighbour of 52
    EXPECT_EQ(engine.Effect().keyState[30], KeyState::Held);
    EXPECT_EQ(engine.Effect().keyState[29], KeyState::Released);  // only 51 covered it
    engine.OnKeyEvent(52, kKeyRelease);
    for (const int position : {51, 52, 30, 31, 73, 50, 54}) {
        EXPECT_EQ(engine.Effect().keyState[position], KeyState::Released) << position;
    }
}

TEST_F(KeyboardEffectsTest, RippleSpreadsFromTheOldBitmaps) {
    StartMode(8, false);
    engine.StartRipple(51, kKeyRelease);
    EXPECT_EQ(engine.Effect().ripple.Combined(10), 0);
    engine.StartRipple(51, kKeyPress);  // column 10, row 2
    const RippleBitmaps& ripple = engine.Effect().ripple;
    EXPECT_EQ(ripple.Combined(10), 0x04);

    engine.SpreadRipple();
    EXPECT_EQ(ripple.a[10], 0x02);
    EXPECT_EQ(ripple.a[9], 0x04);
    EXPECT_EQ(ripple.b[11], 0x04);
    EXPECT_EQ(ripple.c[10], 0x08);
    EXPECT_EQ(ripple.d[9], 0x04);
    EXPECT_EQ(ripple.Combined(8), 0);
    EXPECT_EQ(ripple.Combined(12), 0);

    engine.SpreadRipple();
    EXPECT_EQ(ripple.a[8], 0x04);
    EXPECT_EQ(ripple.a[9], 0x02);
    EXPECT_EQ(ripple.a[10], 0x01);
    EXPECT_EQ(ripple.c[10], 0x10);
    EXPECT_EQ(ripple.c[11], 0x08);
    EXPECT_EQ(ripple.Combined(7), 0);
    EXPECT_EQ(ripple.Combined(13), 0);

    engine.MarkRipple();
    EXPECT_EQ(Reactive(49), 255);  // column 8, row 2
    EXPECT_EQ(Reactive(7), 255);   // column 10, row 0
    EXPECT_EQ(Reactive(92), 255);  // column 10, row 4
    EXPECT_EQ(Reactive(51), 0);
}

TEST_F(KeyboardEffectsTest, ShiftRippleMovesSidewaysOnly) {
    StartMode(9, false);
    engine.StartRipple(0, kKeyPress);  // column 2, row 0
    engine.ShiftRipple();
    const RippleBitmaps& ripple = engine.Effect().ripple;
    EXPECT_EQ(ripple.a[2] | ripple.c[2], 0);
    EXPECT_EQ(ripple.d[1], 0x01);
    EXPECT_EQ(ripple.b[3], 0x01);
    EXPECT_EQ(ripple.Combined(2), 0);
}

TEST_F(KeyboardEffectsTest, MiddleAndBouncingRipplesSeedTheirBitmaps) {
    StartMode(13, false);
    EXPECT_EQ(engine.Effect().ripple.Combined(9), 0x40);
    StartMode(16, false);
    EXPECT_EQ(engine.Effect().ripple.Combined(1), 0x01);
    engine.RenderFrame(0);
    EXPECT_EQ(Reactive(21), 0);  // column 1 row 0 holds no key; the seed spreads on
    EXPECT_NE(engine.Effect().ripple.Combined(0), 0);
}

TEST_F(KeyboardEffectsTest, SnakeHeadWalksTheSnakeOrder) {
    StartMode(21, false);
    engine.RenderFrame(0);
    EXPECT_EQ(Reactive(0), 214);  // lit at 254, then faded by 40
    EXPECT_EQ(engine.Effect().shared.phase, 1);

    engine.Effect().shared.phase = 66;  // an entry of 170 lights nothing
    auto before = engine.Effect().reactive;
    engine.RenderFrame(0);
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        EXPECT_LE(Reactive(position), before[position]);
    }
    engine.Effect().shared.phase = 170;
    engine.RenderFrame(0);
    EXPECT_EQ(engine.Effect().shared.phase, 0);

    StartMode(21, false, 4, 0);
    engine.RenderFrame(0);
    EXPECT_EQ(engine.Effect().shared.phase, 170);
}

TEST_F(KeyboardEffectsTest, StepPatternHueSettlesAtTheEndOfTheWheel) {
    StartMode(24, true);
    engine.RenderFrame(0);
    const int lit = kStepPattern[1][1];  // phase 1
    EXPECT_EQ(Reactive(lit), 250);
    EXPECT_EQ(engine.Effect().hue[lit], 3);
    engine.Effect().hue[lit] = 253;
    engine.RenderFrame(0);
    engine.RenderFrame(0);
    EXPECT_EQ(engine.Effect().hue[lit], 255);
    EXPECT_EQ(Light(lit), At(kColourWheel[63], 255));
}

TEST_F(KeyboardEffectsTest, SparkleNeverLightsKeysMissingFromTheSparkleList) {
    StartMode(10, false);
    for (int frame = 0; frame < 400; ++frame) {
        engine.RenderFrame(0);
        for (const int orderIndex : {11, 19, 63, 67, 82, 100, 103}) {
            ASSERT_EQ(Reactive(kKeyOrder[orderIndex]), 0) << orderIndex;
        }
    }
    int lit = 0;
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        lit += Reactive(position) != 0;
    }
    EXPECT_GT(lit, 6);
}

TEST_F(KeyboardEffectsTest, StagedShowRunsThroughItsStages) {
    StartMode(14, false);
    engine.RenderFrame(0);
    EXPECT_EQ(Reactive(0), 215);
    EXPECT_EQ(Reactive(118), 215);
    int stageThreeSeen = 0;
    bool restarted = false;
    for (int frame = 1; frame < 400 && !restarted; ++frame) {
        engine.RenderFrame(0);
        stageThreeSeen += engine.Effect().frameCounter == 3;
        restarted = stageThreeSeen > 0 && engine.Effect().frameCounter == 0;
    }
    EXPECT_GT(stageThreeSeen, 0);
    EXPECT_TRUE(restarted);
}

TEST(KeyPositionLookupTest, FindsThePositionOfAKeySlot) {
    std::array<uint8_t, 170> slots{};
    slots.fill(255);
    slots[5] = 17;
    slots[9] = 17;
    EXPECT_EQ(FindKeyPosition(slots, 17), 5);
    EXPECT_EQ(FindKeyPosition(slots, 18), std::nullopt);
    EXPECT_EQ(FindKeyPosition(slots, 255), std::nullopt);  // "no slot" is not a slot
    EXPECT_EQ(FindKeyPosition(slots, -1), std::nullopt);
    EXPECT_EQ(FindKeyPosition(std::span<const uint8_t>(slots).first(5), 17), std::nullopt);
}

TEST(KeyGeometryTest, CellsAndOrder) {
    EXPECT_EQ(KeyGeometry::CellOf(51)->column, 10);
    EXPECT_EQ(KeyGeometry::CellOf(51)->row, 2);
    EXPECT_FALSE(KeyGeometry::CellOf(170));
    EXPECT_FALSE(KeyGeometry::CellOf(-1));
    EXPECT_EQ(KeyGeometry::PositionAt(-1, 0), kNoKey);
    EXPECT_EQ(KeyGeometry::PositionAt(0, 6), kNoKey);
    EXPECT_EQ(KeyGeometry::KeyOrderIndexOf(15), 0);
    EXPECT_FALSE(KeyGeometry::KeyOrderIndexOf(120));  // macro keys are not in the key order
}

}  // namespace
