// Synchronised lighting's maths: effect numbers per device kind, step thresholds (no strobe at
// speed 5 and above), and the frames of each effect.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lighting/LightingTables.h"
#include "lighting/SyncLighting.h"

namespace {

TEST(SyncLighting, EffectNumbersMapPerDeviceKind) {
    struct Case {
        int kind;
        int effect;
        std::optional<SyncEffect> sync;
    };
    const std::vector<Case> cases{
        {1, 5, SyncEffect::Breathing},   {1, 6, SyncEffect::Static},
        {1, 23, SyncEffect::Blink},      {1, 4, SyncEffect::ColourCycle},
        {1, 20, SyncEffect::Off},        {1, 7, std::nullopt},
        {9, 6, SyncEffect::Static},      {2, 10, SyncEffect::Off},
        {6, 1, SyncEffect::ColourCycle}, {3, 8, SyncEffect::Off},
        {7, 4, SyncEffect::Blink},       {5, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SyncEffectOf(c.kind, c.effect), c.sync) << c.kind << " " << c.effect;
    }
    EXPECT_EQ(EffectOfSync(1, SyncEffect::Blink), 23);
    EXPECT_EQ(EffectOfSync(3, SyncEffect::Off), 8);
    EXPECT_EQ(EffectOfSync(4, SyncEffect::Off), std::nullopt);
}

TEST(SyncLighting, FastSpeedsStepLikeSpeedFourInsteadOfEveryPass) {
    const std::vector<int> expected{8, 6, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int speed = 0; speed < static_cast<int>(expected.size()); ++speed) {
        EXPECT_EQ(SyncLightingEngine::StepThreshold(speed), expected[static_cast<size_t>(speed)])
            << speed;
    }
    // Passes within the same millisecond never make a frame, whatever the speed.
    SyncLightingEngine engine;
    engine.SetSettings({SyncEffect::Static, 4, 14, 0, 0, 1, 2, 3});
    int frames = 0;
    for (int pass = 0; pass < 100; ++pass) {
        frames += engine.Pass(1000).has_value() ? 1 : 0;
    }
    EXPECT_EQ(frames, 0);
}

TEST(SyncLighting, FramesOfEachEffect) {
    using LightTables::kBrightnessLevels;
    SyncLightingEngine engine;
    uint32_t now = 0;
    // Speed 4 steps once per tick of more than 1 ms.
    const auto next = [&] {
        now += 2;
        return engine.Pass(now);
    };
    engine.SetSettings({SyncEffect::Static, 2, 4, 0, 0, 10, 20, 30});
    engine.Pass(now);
    EXPECT_EQ(next(), (LightValue{10, 20, 30, kBrightnessLevels[2]}));

    engine.SetSettings({SyncEffect::Off, 4, 4, 0, 0, 10, 20, 30});
    EXPECT_EQ(next(), LightValue{});

    engine.SetSettings({SyncEffect::Breathing, 4, 4, 1, 0, 10, 20, 30});
    const auto first = next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->red, 10);
    EXPECT_EQ(first->brightness, kBrightnessLevels[4] * LightTables::kBreathCurve[1] / 256);

    engine.SetSettings({SyncEffect::ColourCycle, 4, 4, 0, 0, 0, 0, 0});
    const auto cycled = next();
    ASSERT_TRUE(cycled.has_value());
    EXPECT_EQ(cycled->red, LightTables::kColourWheel[1].red);
    EXPECT_EQ(cycled->brightness, kBrightnessLevels[4]);

    // Blink at speed 4 toggles every 200 ms.
    engine.SetSettings({SyncEffect::Blink, 4, 4, 0, 0, 50, 60, 70});
    std::vector<bool> lit;
    for (int i = 0; i < 300; ++i) {
        if (const auto frame = next()) {
            lit.push_back(frame->brightness != 0);
        }
    }
    ASSERT_FALSE(lit.empty());
    int toggles = 0;
    for (size_t i = 1; i < lit.size(); ++i) {
        toggles += lit[i] != lit[i - 1] ? 1 : 0;
    }
    // 600 ms of passes: two or three toggles, not one per frame.
    EXPECT_GE(toggles, 2);
    EXPECT_LE(toggles, 3);
}

}  // namespace
