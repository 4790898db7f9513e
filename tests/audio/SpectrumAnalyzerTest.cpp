#include "SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ToneWav.h"
#include "lighting/SpectrumBands.h"
#include "platform/SpectrumWire.h"

namespace {

constexpr std::size_t kHalfSecond = 24000;

std::vector<SpectrumRecord> Analyse(const std::vector<float>& samples, uint32_t rate = 48000) {
    SpectrumAnalyzer analyzer(rate);
    std::vector<SpectrumRecord> records;
    analyzer.Push(samples, [&](const SpectrumRecord& record) { records.push_back(record); });
    return records;
}

// The keyboard bands the program derives from the records, as fed on the first feed.
SpectrumBands::KeyboardLevels FirstFeed(const std::vector<SpectrumRecord>& records) {
    SpectrumBands bands;
    for (const SpectrumRecord& record : records) {
        const auto message = spectrum_wire::Encode(spectrum_wire::Kind::Spectrum, record);
        if (const auto feed =
                bands.Process(std::span(message).subspan(spectrum_wire::kHeaderSize))) {
            return feed->keyboard;
        }
    }
    ADD_FAILURE() << "no feed";
    return {};
}

std::size_t Loudest(std::span<const int32_t> levels) {
    return static_cast<std::size_t>(std::max_element(levels.begin(), levels.end()) -
                                    levels.begin());
}

TEST(SpectrumAnalyzer, OneRecordPerHopOnceTheWindowIsFull) {
    EXPECT_TRUE(Analyse(std::vector<float>(2047, 0.1F)).empty());
    EXPECT_EQ(Analyse(std::vector<float>(2048, 0.1F)).size(), 1u);
    EXPECT_EQ(Analyse(std::vector<float>(2048 + 3 * 512, 0.1F)).size(), 4u);
}

// A tone lights the keyboard band its frequency falls in, from the records to the program's
// bands; at 44.1 kHz the bands lie at the same frequencies.
TEST(SpectrumAnalyzer, ToneLightsItsBand) {
    struct Case {
        double hz;
        uint32_t rate;
        std::size_t band;
    };
    const Case cases[] = {{100, 48000, 3},   {500, 48000, 10},  {1000, 48000, 13},
                          {2500, 48000, 17}, {8000, 48000, 22}, {1000, 44100, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.rate);
        ASSERT_EQ(SpectrumLayout::GroupOf(c.hz), static_cast<int>(c.band));
        const auto records = Analyse(ToneSamples(c.hz, 0.5, kHalfSecond, c.rate), c.rate);
        ASSERT_FALSE(records.empty());
        // In the record: the band's summary value is the loudest of all summaries.
        std::vector<int32_t> summaries;
        for (std::size_t g = 0; g < SpectrumLayout::kGroups; ++g) {
            summaries.push_back(records.back()[g * 5 + 4]);
        }
        EXPECT_EQ(Loudest(summaries), c.band);
        EXPECT_GT(summaries[c.band], 1500);  // a -6 dB tone is loud
        EXPECT_EQ(Loudest(FirstFeed(records)), c.band);
    }
}

TEST(SpectrumAnalyzer, SilenceIsZeroEverywhere) {
    std::vector<float> silence(kHalfSecond, 0.0F);
    silence[100] = std::numeric_limits<float>::quiet_NaN();
    silence[200] = std::numeric_limits<float>::infinity();
    const auto records = Analyse(silence);
    ASSERT_FALSE(records.empty());
    for (const SpectrumRecord& record : records) {
        for (const int32_t value : record) {
            ASSERT_EQ(value, 0);
        }
    }
    for (const int32_t level : FirstFeed(records)) {
        EXPECT_EQ(level, 0);
    }
}

// An overdriven tone is clipped to full scale: the levels stay in range and the tone's band
// still leads, though its harmonics now show.
TEST(SpectrumAnalyzer, ClippingKeepsLevelsInRange) {
    const auto records = Analyse(ToneSamples(1000, 8.0, kHalfSecond));
    ASSERT_FALSE(records.empty());
    for (const SpectrumRecord& record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            ASSERT_GE(record[i], 0);
            ASSERT_LE(record[i], SpectrumLayout::kMaxLevel);
            if (i >= 125) {
                ASSERT_EQ(record[i], 0) << "reserved value " << i;
            }
        }
    }
    const auto feed = FirstFeed(records);
    EXPECT_EQ(Loudest(feed), 13u);
    EXPECT_GT(feed[SpectrumLayout::GroupOf(3000)], 0);  // the third harmonic
}

}  // namespace
