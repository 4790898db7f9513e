#include "lighting/SpectrumBands.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/SpectrumWire.h"

namespace {

std::vector<uint8_t> Record(const std::vector<int32_t>& values) {
    const auto message = spectrum_wire::Encode(spectrum_wire::Kind::Spectrum, values);
    return {message.begin() + spectrum_wire::kHeaderSize, message.end()};
}

TEST(SpectrumBands, FeedsEveryThirdRecordWithSmoothedChanges) {
    SpectrumBands bands;
    std::vector<int32_t> loud(500, 0);
    for (std::size_t k = 0; k < 5; ++k) {
        loud[5 * 2 + k] = 100;  // keyboard and mouse band 2; its fifth value is not summed
    }
    EXPECT_FALSE(bands.Process(Record(loud)));  // band 2: (0 + 400) / 4 = 100
    EXPECT_FALSE(bands.Process(Record(loud)));  // no change: 100 / 4 = 25
    const auto feed = bands.Process(Record(std::vector<int32_t>(500, 0)));  // (25 + 400) / 4
    ASSERT_TRUE(feed);
    for (std::size_t b = 0; b < SpectrumBands::kKeyboardBands; ++b) {
        EXPECT_EQ(feed->keyboard[b], b == 2 ? 106 : 0) << b;
    }
    for (std::size_t b = 0; b < SpectrumBands::kMouseBands; ++b) {
        EXPECT_EQ(feed->mouse[b], b == 2 ? 106 : 0) << b;
    }
    EXPECT_FALSE(bands.Process(Record(loud)));
    EXPECT_FALSE(bands.Process(Record(loud)));
    EXPECT_TRUE(bands.Process(Record(loud)));
}

// A short record's missing values are 0: a band beyond its end changes back to silence instead
// of keeping what the record before left there.
TEST(SpectrumBands, AShortRecordLeavesNoStaleTail) {
    SpectrumBands bands;
    const std::vector<int32_t> full(500, 800);
    const std::vector<int32_t> shortRecord(10, 800);  // keyboard bands 0 and 1 only
    bands.Process(Record(full));
    bands.Process(Record(full));
    bands.Process(Record(full));
    std::optional<SpectrumBands::Feed> feed;
    for (int i = 0; i < 3; ++i) {
        feed = bands.Process(Record(shortRecord));
    }
    ASSERT_TRUE(feed);
    // Band 0 holds steady; band 24 saw its values drop from 800 to 0 three records ago.
    EXPECT_EQ(feed->keyboard[0], 3200 / 4 / 4 / 4 / 4 / 4 / 4);
    EXPECT_EQ(feed->keyboard[24], ((3200 / 4 / 4 / 4 + 3200) / 4) / 4 / 4);
}

TEST(SpectrumBands, ExtremeValuesNeitherOverflowNorGoNegative) {
    SpectrumBands bands;
    std::optional<SpectrumBands::Feed> feed;
    for (int i = 0; i < 6; ++i) {
        feed = bands.Process(Record(std::vector<int32_t>(1070, i % 2 ? INT32_MIN : INT32_MAX)));
    }
    ASSERT_TRUE(feed);
    for (const int32_t level : feed->keyboard) {
        EXPECT_EQ(level, INT32_MAX);
    }
}

}  // namespace
