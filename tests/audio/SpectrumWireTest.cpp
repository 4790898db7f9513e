#include "platform/SpectrumWire.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using spectrum_wire::Kind;

struct Collected {
    std::vector<Kind> kinds;
    std::vector<std::vector<int32_t>> values;
};

SpectrumFrameReader::Handler Collect(Collected& into) {
    return [&into](const SpectrumFrameReader::Message& message) {
        into.kinds.push_back(message.kind);
        std::vector<int32_t> values;
        for (std::size_t i = 0; i < message.payload.size() / 4; ++i) {
            values.push_back(spectrum_wire::ValueAt(message.payload, i));
        }
        into.values.push_back(values);
    };
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<int32_t> Ramp(std::size_t count, int32_t first) {
    std::vector<int32_t> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

TEST(SpectrumFrameReader, MessagesSurviveAnySplitOfTheStream) {
    const std::vector<int32_t> spectrum = {-5, 0, 2000, INT32_MIN, INT32_MAX};
    const std::vector<int32_t> levels = Ramp(6, 1);
    const auto stream = Join({spectrum_wire::Encode(Kind::Spectrum, spectrum),
                              spectrum_wire::Encode(Kind::Levels, levels)});
    for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{13}, stream.size()}) {
        SCOPED_TRACE(chunk);
        SpectrumFrameReader reader;
        Collected got;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            const auto size = std::min(chunk, stream.size() - at);
            ASSERT_TRUE(reader.Feed(std::span(stream).subspan(at, size), Collect(got)));
        }
        EXPECT_EQ(got.kinds, (std::vector<Kind>{Kind::Spectrum, Kind::Levels}));
        EXPECT_EQ(got.values, (std::vector<std::vector<int32_t>>{spectrum, levels}));
        EXPECT_EQ(reader.Pending(), 0u);
        EXPECT_EQ(reader.Refused(), 0u);
    }
}

// Refused messages are skipped whole; the next message still arrives.
TEST(SpectrumFrameReader, RefusesBadMessagesAndStaysInStep) {
    const std::vector<uint8_t> good = spectrum_wire::Encode(Kind::Spectrum, Ramp(500, 0));
    struct Case {
        const char* name;
        std::vector<uint8_t> message;
    };
    const std::vector<Case> cases = {
        {"unknown kind", Join({spectrum_wire::EncodeHeader(7, 8), std::vector<uint8_t>(8, 1)})},
        {"no whole values", Join({spectrum_wire::EncodeHeader(1, 6), std::vector<uint8_t>(6, 1)})},
        {"empty spectrum", spectrum_wire::EncodeHeader(1, 0)},
        {"levels too short", spectrum_wire::Encode(Kind::Levels, Ramp(5, 0))},
        {"levels too long", spectrum_wire::Encode(Kind::Levels, Ramp(7, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumFrameReader reader;
        Collected got;
        EXPECT_TRUE(reader.Feed(Join({c.message, good}), Collect(got)));
        EXPECT_EQ(reader.Refused(), 1u);
        ASSERT_EQ(got.values.size(), 1u);
        EXPECT_EQ(got.values[0], Ramp(500, 0));
    }
}

TEST(SpectrumFrameReader, BreaksOnAStreamOutOfStep) {
    const std::vector<uint8_t> good = spectrum_wire::Encode(Kind::Spectrum, Ramp(4, 0));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    const std::vector<Case> cases = {
        {"wrong magic", badMagic},
        {"wrong magic seen early", {'M', 'S', 'Q'}},
        {"payload above the limit", spectrum_wire::EncodeHeader(1, 4284)},
        {"huge length", spectrum_wire::EncodeHeader(1, 0xFFFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumFrameReader reader;
        Collected got;
        EXPECT_FALSE(reader.Feed(c.bytes, Collect(got)));
        EXPECT_TRUE(reader.Broken());
        // Nothing gets through a broken stream, not even a good message.
        EXPECT_FALSE(reader.Feed(good, Collect(got)));
        EXPECT_TRUE(got.values.empty());
    }
}

TEST(SpectrumFrameReader, TheLargestRecordPassesAndACutOneWaits) {
    SpectrumFrameReader reader;
    Collected got;
    const auto largest = spectrum_wire::Encode(Kind::Spectrum, Ramp(4280 / 4, 0));
    EXPECT_TRUE(reader.Feed(largest, Collect(got)));
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.values[0].size(), 1070u);

    const auto cut = std::span(largest).first(largest.size() - 1);
    EXPECT_TRUE(reader.Feed(cut, Collect(got)));
    EXPECT_EQ(got.values.size(), 1u);
    EXPECT_EQ(reader.Pending(), cut.size());
}

}  // namespace
