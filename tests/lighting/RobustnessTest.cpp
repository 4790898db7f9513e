// Every value that reaches the engine from the device, a file or another program is bounded
// before it indexes a table: arbitrary states, modes, styles and events must stay in bounds
// (checked by AddressSanitizer and UndefinedBehaviorSanitizer in CI).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lighting/KeyboardLightEngine.h"
#include "lighting/LightingTables.h"

namespace {

// The effects that go over all 170 light positions; the others compute key positions only.
bool WritesEveryPosition(int mode) {
    for (const int everyPosition : {0, 4, 17, 20, 23, 24, 26, 27, 30}) {
        if (mode == everyPosition) {
            return true;
        }
    }
    return false;
}

void ExpectNonKeysKept(const KeyboardFrame& before, const KeyboardFrame& after, int mode) {
    for (int position = LightTables::kFirstNonKeyPosition; position < kKeyboardLightCount;
         ++position) {
        ASSERT_EQ(before[position], after[position]) << "mode " << mode << " pos " << position;
    }
}

template <typename Array>
void Scramble(Array& values, std::mt19937& random) {
    for (auto& value : values) {
        value = static_cast<std::remove_reference_t<decltype(value)>>(random());
    }
}

TEST(LightingRobustnessTest, ArbitraryStatesStayInBounds) {
    std::mt19937 random(1234);
    KeyboardLightEngine engine(99);
    std::vector<uint8_t> spectrum(103);
    uint32_t now = 0;
    for (int round = 0; round < 3000; ++round) {
        LightingState& lighting = engine.Lighting();
        lighting.mode = static_cast<uint8_t>(round % 40 == 39 ? random() : round % 32);
        lighting.brightness = static_cast<uint8_t>(random());
        lighting.speed = static_cast<uint8_t>(random());
        lighting.direction = static_cast<uint8_t>(random() % 3);
        lighting.multiColour = static_cast<uint8_t>(random() % 3);
        lighting.further = static_cast<uint32_t>(random());
        engine.AudioLighting().style = static_cast<uint8_t>(random() % 9);
        engine.AudioLighting().barMultiColour = static_cast<uint8_t>(random() % 2);

        KeyboardEffectState& effect = engine.Effect();
        if (round % 3 == 0) {
            effect.shared.phase = static_cast<uint8_t>(random());
            effect.shared.colourIndex = static_cast<uint8_t>(random());
            effect.frameCounter = static_cast<uint8_t>(random());
            effect.columnOffset = static_cast<uint8_t>(random());
            Scramble(effect.hue, random);
            Scramble(effect.reactive, random);
            Scramble(effect.secondCounter, random);
            Scramble(effect.dotFlags, random);
            Scramble(effect.ripple.a, random);
            Scramble(effect.ripple.d, random);
        } else if (round % 3 == 1) {
            engine.ResetEffect();
            engine.SetUpMode(static_cast<int>(random() % 300) - 20);
        }
        Scramble(spectrum, random);
        engine.FeedAudioSpectrum(std::span<const uint8_t>(spectrum).first(random() % 104));
        engine.OnKeyEvent(static_cast<int>(random() % 200) - 10, static_cast<int>(random() % 4));
        now += random() % 500;
        const KeyboardFrame before = engine.Frame();
        engine.RenderFrame(now);
        if (!WritesEveryPosition(lighting.mode)) {
            ExpectNonKeysKept(before, engine.Frame(), lighting.mode);
        }
        const KeyboardFrame beforeAudio = engine.Frame();
        engine.RenderAudioFrame();
        if (engine.AudioLighting().style != 2) {
            ExpectNonKeysKept(beforeAudio, engine.Frame(), 29);
        }
        engine.MarkRipple();
        engine.SpreadRipple();
        engine.ShiftRipple();
        engine.StartRipple(static_cast<int>(random() % 400) - 100, kKeyPress);
    }
    const std::vector<int32_t> shortLevels = {1, 2};
    engine.FeedAudioLevels(shortLevels);
    EXPECT_EQ(engine.Effect().hostColour, (Rgb{}));  // fewer than three values: ignored
}

}  // namespace
