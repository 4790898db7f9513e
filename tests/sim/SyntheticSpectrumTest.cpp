#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "lighting/KeyboardLightEngine.h"
#include "lighting/LightingModes.h"
#include "sim/SyntheticSpectrum.h"

namespace {

TEST(SyntheticSpectrumTest, RecordCarriesTheLevelsLittleEndianWithinTheCompanionRange) {
    for (uint32_t ms : {0u, 130u, 499u, 1234u, 4'000'000'000u}) {
        const auto levels = SyntheticSpectrum::LevelsAt(ms);
        const auto record = SyntheticSpectrum::RecordAt(ms);
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_GE(levels[i], 0);
            EXPECT_LE(levels[i], SyntheticSpectrum::kMaxLevel);
            const int32_t decoded = record[4 * i] | record[4 * i + 1] << 8 |
                                    record[4 * i + 2] << 16 | record[4 * i + 3] << 24;
            EXPECT_EQ(decoded, levels[i]) << "bin " << i << " at " << ms << " ms";
        }
    }
}

// The host colour mode gets a colour that runs through each channel's whole range.
TEST(SyntheticSpectrumTest, HostLevelsWalkEachChannelThroughItsRange) {
    std::array<int32_t, 3> lowest{255, 255, 255};
    std::array<int32_t, 3> highest{};
    for (uint32_t ms = 0; ms < SyntheticSpectrum::kSweepPeriodMs; ms += 20) {
        const auto values = SyntheticSpectrum::HostLevelsAt(ms);
        for (size_t channel = 0; channel < 3; ++channel) {
            EXPECT_GE(values[channel], 0);
            EXPECT_LE(values[channel], 255);
            lowest[channel] = std::min(lowest[channel], values[channel]);
            highest[channel] = std::max(highest[channel], values[channel]);
        }
        EXPECT_EQ(values[3] | values[4] | values[5], 0);
    }
    for (size_t channel = 0; channel < 3; ++channel) {
        EXPECT_LE(lowest[channel], 5) << channel;
        EXPECT_GE(highest[channel], 250) << channel;
    }
    EXPECT_NE(SyntheticSpectrum::HostLevelsAt(0), SyntheticSpectrum::HostLevelsAt(500));
}

TEST(SyntheticSpectrumTest, TheLoudestBinSweepsAcrossTheSpectrum) {
    std::set<long> loudest;
    for (uint32_t ms = 0; ms < SyntheticSpectrum::kSweepPeriodMs; ms += 50) {
        const auto levels = SyntheticSpectrum::LevelsAt(ms);
        loudest.insert(std::max_element(levels.begin(), levels.end()) - levels.begin());
    }
    EXPECT_GE(loudest.size(), SyntheticSpectrum::kLevelCount - 1);
}

// The beat style of the audio mode must see beats in it, or the picture would not move.
TEST(SyntheticSpectrumTest, FedAtTheFrameRateItTriggersTheBeatDetector) {
    KeyboardLightEngine engine;
    engine.Lighting().mode = KeyboardMode::kAudio;
    engine.AudioLighting().style = 2;
    int beats = 0;
    int previousTotal = 0;
    for (uint32_t ms = 0; ms < 3000; ms += 50) {
        const auto record = SyntheticSpectrum::RecordAt(ms);
        engine.FeedAudioSpectrum(record);
        if (engine.BeatTotal() < previousTotal) {
            ++beats;
        }
        previousTotal = engine.BeatTotal();
    }
    EXPECT_GE(beats, 3);
}

}  // namespace
