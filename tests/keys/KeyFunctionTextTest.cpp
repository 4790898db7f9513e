#include "keys/KeyFunctionText.h"

#include <gtest/gtest.h>

#include "keys/KeyTables.h"

namespace {

struct TextCase {
    const char* text;
    KeyFunction function;
};

// Canonical texts: each parses to its bytes and the bytes print as the same text.
const TextCase kCanonical[] = {
    {"ctrl+shift+f5", {0x20, 0x03, 0x3E}},
    {"a", {0x20, 0x00, 0x04}},
    {"ralt", {0x20, 0x40, 0x00}},
    {"ctrl+win", {0x20, 0x09, 0x00}},
    {"rctrl+c", {0x20, 0x10, 0x06}},  // the office "copy" shortcut
    {"backslash", {0x20, 0x00, 0x31}},
    {"numplus", {0x20, 0x00, 0x57}},
    {"numenter", {0x20, 0x00, 0x58}},
    {"mouse:left", {0x10, 0x01, 0x00}},
    {"mouse:forward", {0x10, 0x10, 0x00}},
    {"wheel:up", {0x12, 0x00, 0x01}},
    {"wheel:down", {0x12, 0x00, 0xFF}},
    {"wheel:down,3,2,5", {0x12, 0x25, 0xFD}},
    {"swing:right,4,0,1", {0x11, 0x01, 0x84}},
    {"swing:left", {0x11, 0x00, 0x01}},
    {"dpi:cycle", {0x13, 0x03, 0x00}},
    {"fire:left,50,2", {0x14, 50, 2}},
    {"media:play", {0x30, 0xCD, 0x00}},
    {"media:voldown", {0x30, 0xEA, 0x00}},
    {"media:calculator", {0x30, 0x92, 0x01}},
    {"system:wake_up", {0x40, 0x04, 0x00}},
    {"disabled", {0x00, 0x00, 0x00}},
    {"fn", {0xA0, 0x01, 0x00}},
    {"m3", {0xD0, 0xA2, 0x03}},
    {"raw:700102", {0x70, 0x01, 0x02}},
    {"raw:200000", {0x20, 0x00, 0x00}},
    {"raw:120080", {0x12, 0x00, 0x80}},  // 128 steps down: no count for it
};

TEST(KeyFunctionText, CanonicalTextsRoundTrip) {
    for (const TextCase& c : kCanonical) {
        const ParsedKeyFunction parsed = ParseKeyFunctionText(c.text);
        EXPECT_TRUE(parsed.Ok()) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.function, c.function) << c.text;
        EXPECT_EQ(KeyFunctionText(c.function), c.text);
    }
}

TEST(KeyFunctionText, EveryStoredFunctionPrintsAsTextThatReadsBack) {
    // Every f2 with a spread of parameters, including ones no list names.
    for (int f2 = 0; f2 < 256; f2 += 1) {
        for (const int f1 : {0, 1, 2, 4, 0x10, 0x25, 0x80, 0xFF}) {
            for (const int f0 : {0, 1, 0x06, 0x7F, 0x80, 0xFD, 0xFF}) {
                const KeyFunction function{static_cast<uint8_t>(f2), static_cast<uint8_t>(f1),
                                           static_cast<uint8_t>(f0)};
                const std::string text = KeyFunctionText(function);
                const ParsedKeyFunction parsed = ParseKeyFunctionText(text);
                ASSERT_TRUE(parsed.Ok()) << text << ": " << parsed.error;
                EXPECT_EQ(parsed.function, function) << text;
            }
        }
    }
}

TEST(KeyFunctionText, AcceptsOtherSpellings) {
    EXPECT_EQ(ParseKeyFunctionText("  Ctrl+Shift+F5 ").function, (KeyFunction{0x20, 0x03, 0x3E}));
    EXPECT_EQ(ParseKeyFunctionText("lctrl + c").function, (KeyFunction{0x20, 0x01, 0x06}));
    EXPECT_EQ(ParseKeyFunctionText("raw:20 00 04").function, (KeyFunction{0x20, 0x00, 0x04}));
    EXPECT_EQ(ParseKeyFunctionText("power").function, (KeyFunction{0x40, 0x01, 0x00}));
    EXPECT_TRUE(ParseKeyFunctionText("default").useDefault);
    EXPECT_TRUE(ParseKeyFunctionText("DEFAULT").Ok());
}

TEST(KeyFunctionText, RefusesWhatItCannotReadNamingWhatWasExpected) {
    const std::pair<const char*, const char*> refused[] = {
        {"", "expected"},
        {"ctrl+", "unknown key ''"},
        {"shoft+a", "'shoft' is not a modifier"},
        {"ctrl+fn", "takes no modifiers"},
        {"hyper", "unknown key 'hyper'"},
        {"mouse:thumb", "mouse:left|right|middle|back|forward"},
        {"wheel:sideways", "wheel:up|down"},
        {"wheel:down,0,0,0", "at least 1"},
        {"wheel:up,128,0,0", "COUNT 0-127"},
        {"swing:left,1,16,0", "DELAY 0-15"},
        {"swing:left,1", "expected swing:"},
        {"dpi:max", "dpi:up|down|cycle"},
        {"fire:right,50,2", "left button only"},
        {"fire:left,256,2", "INTERVAL_MS 0-255"},
        {"fire:left,50", "fire:left,INTERVAL_MS"},
        {"media:louder", "media:play|next|prev|mute|volup|voldown"},
        {"system:reboot", "system:power|sleep|wake_up"},
        {"macro:1", "macro editor"},
        {"raw:12345", "six hexadecimal digits"},
        {"raw:12345g", "six hexadecimal digits"},
        {"teleport:home", "unknown function kind 'teleport'"},
    };
    for (const auto& [text, message] : refused) {
        const ParsedKeyFunction parsed = ParseKeyFunctionText(text);
        EXPECT_FALSE(parsed.Ok()) << text;
        EXPECT_NE(parsed.error.find(message), std::string::npos)
            << text << " gave: " << parsed.error;
    }
}

TEST(KeyFunctionText, BytesAreHexadecimalWithTheTypeFirst) {
    EXPECT_EQ(KeyFunctionBytes({0x20, 0x00, 0x04}), "20 00 04");
    EXPECT_EQ(KeyFunctionBytes({0xD0, 0xA2, 0x0F}), "D0 A2 0F");
}

TEST(KeyFunctionText, EveryKeyboardKeyHasAUniqueReadableName) {
    for (size_t row = 0; row < kKeyTableSize; ++row) {
        const std::string name = ReadableKeyName(row);
        ASSERT_FALSE(name.empty()) << row;
        EXPECT_EQ(name.find('+'), std::string::npos) << name;
        EXPECT_EQ(FindReadableKey(name), row) << name;
    }
}

}  // namespace
