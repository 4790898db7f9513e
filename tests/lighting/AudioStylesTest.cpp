#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "lighting/KeyboardLightEngine.h"
#include "lighting/LightingTables.h"

using namespace LightTables;

namespace {

std::vector<uint8_t> Spectrum(int32_t level) {
    std::vector<uint8_t> bytes(100);
    for (int i = 0; i < 25; ++i) {
        std::memcpy(&bytes[4 * i], &level, 4);  // little-endian, as the source sends it
    }
    return bytes;
}

class AudioStylesTest : public ::testing::Test {
protected:
    KeyboardLightEngine engine{7};

    void StartStyle(int style) {
        engine.Lighting().mode = KeyboardMode::kAudio;
        engine.Lighting().brightness = 4;
        engine.Lighting().direction = 1;
        engine.AudioLighting() = {.style = static_cast<uint8_t>(style),
                                  .backgroundRed = 1,
                                  .backgroundGreen = 2,
                                  .backgroundBlue = 3,
                                  .barRed = 200,
                                  .barGreen = 100,
                                  .barBlue = 50,
                                  .barMultiColour = 0};
        engine.ResetEffect();
        engine.SetUpMode(KeyboardMode::kAudio);
    }
    // Key positions lit with the bar colour (reactive 10 or more after the frame).
    std::vector<int> LitKeys() const {
        std::vector<int> lit;
        for (int position = 0; position < kFirstNonKeyPosition; ++position) {
            if (engine.Effect().reactive[position] >= 10) {
                lit.push_back(position);
            }
        }
        return lit;
    }
    bool ColumnLit(int column) const {
        for (int row = 0; row < kGridRows; ++row) {
            const int position = kKeyGrid[column][row];
            if (IsKeyPosition(position) && engine.Effect().reactive[position] >= 10) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(AudioStylesTest, SilenceLightsOnlyColumnZeroOfOddRowsInStyleSix) {
    for (int style = 0; style <= 6; ++style) {
        StartStyle(style);
        engine.RenderAudioFrame();
        const std::vector<int> lit = LitKeys();
        if (style == 6) {
            // Odd rows 1, 3, 5 of column 0.
            EXPECT_EQ(lit, (std::vector<int>{120, 122, 124})) << "style 6";
        } else {
            EXPECT_TRUE(lit.empty()) << "style " << style;
        }
    }
}

TEST_F(AudioStylesTest, ABackgroundKeyShowsTheBackgroundAtFullLevel) {
    StartStyle(0);
    engine.RenderAudioFrame();
    EXPECT_EQ(engine.Frame()[0], (LightValue{1, 2, 3, 255}));
}

TEST_F(AudioStylesTest, AVeryLoudLevelIsAFullBarInStyleZeroButShortInStyleOne) {
    StartStyle(0);
    const auto loud = Spectrum(5000);
    engine.FeedAudioSpectrum(loud);
    engine.RenderAudioFrame();
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            const int position = kKeyGrid[column][row];
            if (IsKeyPosition(position)) {
                EXPECT_EQ(engine.Frame()[position], (LightValue{200, 100, 50, 254})) << position;
            }
        }
    }

    StartStyle(1);
    engine.FeedAudioSpectrum(loud);
    engine.RenderAudioFrame();
    // s = 500: left bars start at column 12 (none of 0-8), right bars end at column 9.
    for (int column = 0; column < kGridColumns; ++column) {
        EXPECT_EQ(ColumnLit(column), column == 9) << column;
    }
}

TEST_F(AudioStylesTest, AFrameConsumesTheDelivery) {
    StartStyle(0);
    engine.FeedAudioSpectrum(Spectrum(2000));
    engine.RenderAudioFrame();
    EXPECT_FALSE(LitKeys().empty());
    const auto bars = engine.Effect().reactive;
    engine.RenderAudioFrame();  // no new feed: silence, so the bar keys fade
    EXPECT_EQ(bars[22], 255);   // column 2, row 1
    EXPECT_EQ(engine.Effect().reactive[22], 210);
}

TEST_F(AudioStylesTest, FallingDotsSkipColumnsWithoutABottomKey) {
    StartStyle(4);
    for (int frame = 0; frame < 30; ++frame) {
        engine.FeedAudioSpectrum(Spectrum(1000 + 50 * frame));
        engine.RenderAudioFrame();
        for (const int column : {5, 6, 8, 9, 18, 22}) {
            ASSERT_FALSE(ColumnLit(column)) << column;
        }
    }
    EXPECT_TRUE(ColumnLit(0));
}

TEST_F(AudioStylesTest, BeatsStartARippleAtTheCentre) {
    StartStyle(2);
    const auto loud = Spectrum(2000);  // s = 0: each feed adds 25 to the beat total
    engine.FeedAudioSpectrum(loud);
    engine.FeedAudioSpectrum(loud);
    EXPECT_EQ(engine.BeatTotal(), 50);
    EXPECT_EQ(engine.Effect().ripple.Combined(10), 0);
    engine.FeedAudioSpectrum(loud);
    EXPECT_EQ(engine.BeatTotal(), 0);
    EXPECT_EQ(engine.Effect().ripple.Combined(10), 0x04);
    engine.RenderAudioFrame();
    EXPECT_GE(engine.Effect().reactive[51], 10);
}

TEST_F(AudioStylesTest, RingsGrowWithLoudness) {
    StartStyle(3);
    engine.FeedAudioSpectrum(Spectrum(2000));  // L = 0: every ring inside
    engine.RenderAudioFrame();
    EXPECT_EQ(engine.Frame()[51],
              (LightValue{kColourWheel[9].red, kColourWheel[9].green, kColourWheel[9].blue, 254}));
    EXPECT_EQ(engine.Effect().reactive[41], 255);
}

TEST_F(AudioStylesTest, HostColourComesFromTheLevelsRecord) {
    engine.Lighting().mode = KeyboardMode::kHostColour;
    engine.Lighting().brightness = 2;
    const std::array<int32_t, 6> levels = {300, -4, 77, 0, 0, 0};
    engine.FeedAudioLevels(levels);
    engine.RenderFrame(0);
    EXPECT_EQ(engine.Frame()[169], (LightValue{255, 0, 77, 135}));
}

}  // namespace
