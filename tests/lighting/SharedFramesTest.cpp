#include "lighting/SharedFrames.h"

#include <gtest/gtest.h>

#include <array>

#include "lighting/LightingTables.h"

using LightTables::kColourWheel;
using LightTables::kFourColours;

namespace {

TEST(StepPhaseTest, RisesFallsAndRestarts) {
    struct Case {
        uint8_t direction, range, phase, step, expected;
    };
    const Case cases[] = {
        {1, 192, 0, 1, 1},   {1, 192, 191, 1, 0}, {0, 192, 0, 1, 191}, {0, 192, 5, 1, 4},
        {0, 96, 0, 3, 93},   {0, 96, 2, 3, 93},   {1, 52, 51, 1, 0},   {0, 52, 0, 1, 51},
        {1, 128, 126, 2, 0}, {7, 128, 10, 2, 12},  // any non-zero direction rises
        {0, 96, 150, 1, 95},                       // a phase left outside the range
        {1, 96, 150, 1, 0},  {1, 192, 255, 1, 0}, {1, 25, 24, 1, 0},   {1, 192, 10, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepPhase(c.direction, c.range, c.phase, c.step), c.expected)
            << "dir " << +c.direction << " range " << +c.range << " phase " << +c.phase;
    }
}

TEST(FadeReactiveKeyTest, StepsByBand) {
    struct Case {
        int mode;
        uint8_t before, after;
    };
    const Case cases[] = {
        {8, 255, 215}, {8, 128, 88},  {8, 127, 97},   {8, 64, 34},   {8, 63, 53},    {8, 32, 22},
        {8, 31, 23},   {8, 17, 9},    {8, 16, 15},    {8, 1, 0},     {8, 0, 0},      {0, 63, 48},
        {0, 32, 17},   {0, 128, 88},  {29, 255, 210}, {29, 144, 99}, {29, 143, 103}, {29, 128, 88},
        {29, 127, 92}, {29, 112, 77}, {29, 111, 81},  {29, 96, 66},  {29, 95, 70},   {29, 80, 55},
        {29, 79, 59},  {29, 64, 44},  {29, 63, 53},   {29, 32, 22},  {29, 31, 26},   {29, 17, 12},
        {29, 16, 15},  {29, 1, 0},    {29, 0, 0},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 3> reactive = {0, c.before, 0};
        FadeReactiveKey(reactive, 1, c.mode);
        EXPECT_EQ(reactive[1], c.after) << "mode " << c.mode << " from " << +c.before;
    }
}

TEST(FadeReactiveKeyTest, IgnoresPositionsOutsideTheBuffer) {
    std::array<uint8_t, 3> reactive = {200, 200, 200};
    FadeReactiveKey(reactive, -1, 8);
    FadeReactiveKey(reactive, 3, 8);
    EXPECT_EQ(reactive, (std::array<uint8_t, 3>{200, 200, 200}));
}

TEST(WaveBufferTest, MarkRotateClear) {
    std::array<uint8_t, 23> wave{};
    std::array<uint8_t, 12> reactive{};
    wave[0] = 1;
    wave[8] = 1;
    wave[9] = 1;  // beyond the nine marked positions
    MarkActiveKeys(wave, reactive);
    EXPECT_EQ(reactive[0], 255);
    EXPECT_EQ(reactive[8], 255);
    EXPECT_EQ(reactive[9], 0);

    RotateWaveBuffer(wave, true, 23);
    EXPECT_EQ(wave[1], 1);
    EXPECT_EQ(wave[0], 0);
    RotateWaveBuffer(wave, false, 23);
    RotateWaveBuffer(wave, false, 23);
    EXPECT_EQ(wave[22], 1);  // position 0 wrapped to the end
    EXPECT_EQ(wave[7], 1);

    ClearReactiveBuffers(reactive, wave);
    EXPECT_EQ(std::count(wave.begin(), wave.end(), 0), 23);
    EXPECT_EQ(std::count(reactive.begin(), reactive.end(), 0), 12);
}

class SharedFrameTest : public ::testing::Test {
protected:
    std::array<LightValue, 7> frame{};
    LightingState lighting{.mode = 0,
                           .brightness = 4,
                           .speed = 4,
                           .direction = 1,
                           .multiColour = 1,
                           .red = 10,
                           .green = 20,
                           .blue = 30};
    SharedEffectState state;

    void ExpectAll(LightValue value) {
        for (const LightValue& light : frame) {
            EXPECT_EQ(light, value);
        }
    }
};

TEST_F(SharedFrameTest, BreathingColoursAdvancesTheColourAtEachRestart) {
    state.phase = 127;
    state.colourIndex = 176;
    FrameBreathingColours(frame, lighting, state);
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(state.colourIndex, 192);  // 192 is allowed, above it restarts
    ExpectAll({kColourWheel[0].red, kColourWheel[0].green, kColourWheel[0].blue, 0});

    state.phase = 127;
    FrameBreathingColours(frame, lighting, state);
    EXPECT_EQ(state.colourIndex, 0);

    lighting.multiColour = 0;
    lighting.brightness = 2;
    state.phase = 62;
    FrameBreathingColours(frame, lighting, state);
    ExpectAll({10, 20, 30, 255 * 135 / 256});
}

TEST_F(SharedFrameTest, BreathingFourBoundsAnIndexLeftByAnotherEffect) {
    state.colourIndex = 48;
    state.phase = 5;
    FrameBreathingFour(frame, lighting, state);
    EXPECT_EQ(state.colourIndex, 0);
    state.phase = 127;
    state.colourIndex = 3;
    FrameBreathingFour(frame, lighting, state);
    EXPECT_EQ(state.colourIndex, 0);
    ExpectAll({kFourColours[0].red, kFourColours[0].green, kFourColours[0].blue, 0});
}

TEST_F(SharedFrameTest, StaticSpectrumOff) {
    lighting.brightness = 1;
    FrameStatic(frame, lighting);
    ExpectAll({10, 20, 30, 80});
    FrameSpectrum(frame, lighting, state);
    ExpectAll({kColourWheel[1].red, kColourWheel[1].green, kColourWheel[1].blue, 80});
    FrameOff(frame);
    ExpectAll({});
}

TEST_F(SharedFrameTest, BlinkTogglesAfterThePeriodOfTheSpeed) {
    lighting.speed = 3;  // 2 × 200 ms
    state.lastTick = 1000;
    FrameBlinkColours(frame, lighting, state, 1399);
    ExpectAll({});
    FrameBlinkColours(frame, lighting, state, 1400);
    EXPECT_TRUE(state.blinkOn);
    EXPECT_EQ(state.phase, 16);
    ExpectAll({kColourWheel[16].red, kColourWheel[16].green, kColourWheel[16].blue, 255});
    FrameBlinkColours(frame, lighting, state, 1799);
    EXPECT_TRUE(state.blinkOn);
    FrameBlinkColours(frame, lighting, state, 1800);
    ExpectAll({});

    state.phase = 176;
    FrameBlinkColours(frame, lighting, state, 2200);
    EXPECT_EQ(state.phase, 0);
}

TEST_F(SharedFrameTest, BlinkFourCyclesTheFourColours) {
    lighting.speed = 200;  // bounded to level 4: 200 ms
    state.phase = 3;
    FrameBlinkFour(frame, lighting, state, 200);
    EXPECT_EQ(state.phase, 0);
    ExpectAll({kFourColours[0].red, kFourColours[0].green, kFourColours[0].blue, 255});
}

}  // namespace
