// The macro table as the device reads it: event bytes, record offsets, lengths and capacity.

#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroTable.h"

namespace {

using Bytes = std::vector<uint8_t>;

MacroEvent Key(bool down, int64_t delay) {
    return {kMacroEventKey, 0x04, down, delay};
}

TEST(MacroTableTest, EventBytes) {
    struct Case {
        MacroEvent event;
        Bytes bytes;
    };
    const Case cases[] = {
        {Key(true, 50), {0x32, 0x00, 0x8A, 0x04}},
        {Key(false, 0), {0x00, 0x00, 0x0A, 0x04}},
        {{kMacroEventMouseButton, 0x01, true, 300}, {0x2C, 0x01, 0x81, 0x01}},
        {{kMacroEventMoveHorizontal, 20, true, 7}, {0x07, 0x00, 0x84, 0x14}},
        {{kMacroEventMoveVertical, 300, false, 0}, {0x00, 0x00, 0x05, 0x2C}},
        {{kMacroEventModifier, 0x80, true, 65535}, {0xFF, 0xFF, 0x89, 0x80}},
        // A hand-edited delay beyond 16 bits plays as the longest delay, not as 4464 ms.
        {Key(true, 70000), {0xFF, 0xFF, 0x8A, 0x04}},
        {Key(true, -3), {0x00, 0x00, 0x8A, 0x04}},
    };
    for (const Case& c : cases) {
        const auto bytes = EncodeMacroEvent(c.event);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.bytes) << c.event.delay;
    }
}

TEST(MacroTableTest, OneMacroOfFourEvents) {
    const MacroEvent left{kMacroEventMouseButton, 1, true, 0};
    const auto table = EncodeMacroTable(
        {{Key(true, 50), Key(false, 0), left, {kMacroEventMouseButton, 1, false, 0}}});
    ASSERT_TRUE(table);
    const Bytes expected = {
        0xAA, 0x55, 38,   0,    1,    0,    0,    0,
        0,    0,    0,    0,    0,    0,    0,    0,     // header, reserved zero
        18,   0,                                         // offset of macro 0
        4,    0,    0,    0,                             // 4 events, reserved zero
        0x32, 0x00, 0x8A, 0x04, 0x00, 0x00, 0x0A, 0x04,  //
        0x00, 0x00, 0x81, 0x01, 0x00, 0x00, 0x01, 0x01,  //
    };
    EXPECT_EQ(*table, expected);
}

TEST(MacroTableTest, RecordOffsetsFollowTheEventCounts) {
    const std::vector<std::vector<MacroEvent>> macros = {
        std::vector<MacroEvent>(3, Key(true, 1)), std::vector<MacroEvent>(5, Key(false, 2)), {}};
    const auto table = EncodeMacroTable(macros);
    ASSERT_TRUE(table);
    const Bytes& t = *table;
    ASSERT_EQ(t.size(), 16u + 6 * 3 + 4 * 8);
    EXPECT_EQ(t[2] | t[3] << 8, 66);
    EXPECT_EQ(t[4], 3);
    EXPECT_EQ(t[16] | t[17] << 8, 22);
    EXPECT_EQ(t[18] | t[19] << 8, 38);  // 22 + 4 + 12
    EXPECT_EQ(t[20] | t[21] << 8, 62);  // 38 + 4 + 20
    EXPECT_EQ(t[38], 5);
    EXPECT_EQ(t[62], 0);
    EXPECT_EQ(t[42], 2);  // first event of macro 1: delay 2

    const size_t twoMacros[] = {3, 5};
    EXPECT_EQ(MacroTableLength(twoMacros), 60u);
}

TEST(MacroTableTest, CapacityBoundary) {
    EXPECT_EQ(MacroTableOverflow(256, 256), 0u);
    EXPECT_EQ(MacroTableOverflow(257, 256), 1u);
    EXPECT_EQ(MacroTableOverflow(264, 256), 3u);
    EXPECT_EQ(MacroTableOverflow(10, 0), 3u);
}

TEST(MacroTableTest, ATableBeyondTheLengthFieldIsRefused) {
    // 16 + 6 + 4e > 65535 from e = 16379 on.
    EXPECT_TRUE(EncodeMacroTable({std::vector<MacroEvent>(16378, Key(true, 0))}));
    EXPECT_FALSE(EncodeMacroTable({std::vector<MacroEvent>(16379, Key(true, 0))}));
}

}  // namespace
