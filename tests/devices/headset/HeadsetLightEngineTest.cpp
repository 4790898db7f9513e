#include "devices/headset/HeadsetLightEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include "lighting/LightingTables.h"

namespace {

LightInfo Light(uint8_t effect, uint8_t speed, uint8_t multiColour = 0) {
    LightInfo light;
    light.SelectItem = effect;
    light.Light = 4;
    light.Speed = speed;
    light.MultiColor = multiColour;
    light.Red = 200;
    light.Green = 10;
    light.Blue = 0;
    return light;
}

// Ticks until the first frame, at most 20.
int TicksToFrame(HeadsetLightEngine& engine, std::vector<LightValue>& frame) {
    for (int tick = 1; tick <= 20; ++tick) {
        if (engine.Tick(static_cast<uint32_t>(tick), frame)) {
            return tick;
        }
    }
    return 0;
}

TEST(HeadsetLightEngineTest, FramesComeEveryEightToOneTicksBySpeed) {
    std::vector<LightValue> frame(HeadsetLightEngine::kLightCount);
    for (const auto& [speed, ticks] :
         std::vector<std::pair<uint8_t, int>>{{0, 8}, {1, 6}, {2, 4}, {3, 2}, {4, 1}, {9, 1}}) {
        HeadsetLightEngine engine;
        engine.SetLighting(Light(3, speed));
        EXPECT_EQ(TicksToFrame(engine, frame), ticks) << int{speed};
    }
}

TEST(HeadsetLightEngineTest, UserEffectsAreNotRenderedAndRipplesStayDark) {
    std::vector<LightValue> frame(HeadsetLightEngine::kLightCount, LightValue{1, 2, 3, 4});
    for (uint8_t effect : {5, 9, 10}) {
        HeadsetLightEngine engine;
        engine.SetLighting(Light(effect, 4));
        EXPECT_FALSE(engine.Renders());
        EXPECT_EQ(TicksToFrame(engine, frame), 0) << int{effect};
    }
    for (uint8_t effect : {6, 7, 8}) {
        HeadsetLightEngine engine;
        engine.SetLighting(Light(effect, 4));
        ASSERT_EQ(TicksToFrame(engine, frame), 1);
        EXPECT_EQ(frame[12].brightness, 0) << int{effect};
    }
}

TEST(HeadsetLightEngineTest, StaticAndWaveFrames) {
    std::vector<LightValue> frame(HeadsetLightEngine::kLightCount);
    HeadsetLightEngine engine;
    engine.SetLighting(Light(3, 4));
    ASSERT_EQ(TicksToFrame(engine, frame), 1);
    EXPECT_EQ(frame[0], (LightValue{200, 10, 0, 255}));
    EXPECT_EQ(frame[12], frame[0]);

    // The multi-colour wave: position i is 16 hues on from position 0.
    engine.SetLighting(Light(0, 4, 1));
    ASSERT_EQ(TicksToFrame(engine, frame), 1);
    for (size_t i = 1; i < frame.size(); ++i) {
        const auto hueOf = [](const LightValue& value) {
            const auto& base = LightTables::kColourWheel;
            for (size_t hue = 0; hue < 192; ++hue) {
                if (base[hue].red == value.red && base[hue].green == value.green &&
                    base[hue].blue == value.blue) {
                    return static_cast<int>(hue);
                }
            }
            return -1;
        };
        EXPECT_EQ((hueOf(frame[i]) - hueOf(frame[0]) + 192) % 192, static_cast<int>(16 * i % 192))
            << i;
    }
}

}  // namespace
