#pragma once
// The typed records a profile document hands out: copies of members of its device section.

#include <array>
#include <cstdint>
#include <string>

#include "keys/KeyFunction.h"

struct LightInfo {
    std::uint8_t SelectItem = 0;
    std::uint8_t Light = 0;
    std::uint8_t Speed = 0;
    std::uint8_t Fx = 0;
    std::uint8_t MultiColor = 0;
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::array<std::uint8_t, 3> unstored{};  // not held by the file; 0 after a load
    std::uint8_t ZZCCLedMode = 0;
    std::uint8_t CustomGroup = 0;
    std::uint8_t OldLedmode = 0;
    bool operator==(const LightInfo&) const = default;
};
static_assert(sizeof(LightInfo) == 14);

struct AudioLightInfo {
    std::uint8_t AudioMode = 0;
    std::uint8_t BkColorR = 0;
    std::uint8_t BkColorG = 0;
    std::uint8_t BkColorB = 0;
    std::uint8_t FgColorR = 0;
    std::uint8_t FgColorG = 0;
    std::uint8_t FgColorB = 0;
    std::uint8_t SevenColorFlags = 0;  // "7ColorFlags"
    std::uint8_t ColorTypeFlags = 0;
    bool operator==(const AudioLightInfo&) const = default;
};
static_assert(sizeof(AudioLightInfo) == 9);

struct LightListEntry {
    std::uint8_t LEDREGMode = 0;
    std::uint8_t LEDBrightness = 0;
    std::uint8_t LEDSpeed = 0;
    std::uint8_t LEDDirection = 0;
    std::uint8_t LEDMultiColor = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t present = 0;  // 0 for a null element of "LightList"
    bool operator==(const LightListEntry&) const = default;
};
static_assert(sizeof(LightListEntry) == 9);

struct LEDEffect {
    std::uint8_t LEDREGMode = 0;
    std::uint8_t LEDBrightness = 0;
    std::uint8_t LEDSpeed = 0;
    std::uint8_t LEDDirection = 0;
    std::uint8_t LEDMultiColor = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::int32_t Time = 0;
    std::int32_t Cyle = 0;
    bool operator==(const LEDEffect&) const = default;
};
static_assert(sizeof(LEDEffect) == 16);

struct KeyListEntry {
    std::uint16_t keyIndex = 0;
    KeyFunction assignment;
    std::uint16_t defaultKeyIndex = 0;
    KeyFunction defaultAssignment;
    bool operator==(const KeyListEntry&) const = default;
};

struct KeyboardSystemStages {
    std::uint16_t Repeat = 0;
    std::uint16_t RepeatDelay = 0;
    std::uint16_t Key6Flag = 0;
    std::uint16_t PollingRate = 0;
    std::uint16_t WFlag = 0;
    std::uint16_t WinFlag = 0;
    bool operator==(const KeyboardSystemStages&) const = default;
};

struct MouseSystemStages {
    std::uint16_t DoubleClickTime = 0;
    std::uint16_t MouseSpeed = 0;
    std::uint16_t PointerPrecision = 0;
    std::uint16_t ScorllPage = 0;
    std::uint16_t WheelScorlllinse = 0;
    std::uint16_t reportRateStep = 0;  // "ReportStages"."StageActive"
    bool operator==(const MouseSystemStages&) const = default;
};

struct HeadsetSystemSetStages {
    std::int32_t MagicEnable = 0;
    std::int32_t MagicType = 0;
    std::int32_t EqType = 0;
    std::int32_t CustomEqSeletIndex = 0;
    std::int32_t MicInSelect = 0;
    std::int32_t MicInValue = 0;
    std::int32_t MicMoniterSelect = 0;
    std::int32_t MicMoniterValue = 0;
    bool operator==(const HeadsetSystemSetStages&) const = default;
};

struct KeyColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const KeyColor&) const = default;
};

struct DpiStage {
    std::uint8_t active = 0;
    std::uint8_t xy = 0;
    std::uint16_t dpiX = 0;
    std::uint16_t dpiY = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const DpiStage&) const = default;
};

struct CorrectInfoEntry {
    std::uint8_t pixelThreshold = 0;
    std::uint8_t minimumSquare = 0;
    std::uint8_t select = 0;
    std::string name;
    bool operator==(const CorrectInfoEntry&) const = default;
};
