#pragma once
// The lighting state a device object carries and the frame the effects compute into.

#include <array>
#include <cstdint>

// One light position of a frame; the value shown is each colour × brightness / 256.
struct LightValue {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t brightness = 0;

    friend bool operator==(const LightValue&, const LightValue&) = default;
};
static_assert(sizeof(LightValue) == 4);

inline constexpr int kKeyboardLightCount = 170;
using KeyboardFrame = std::array<LightValue, kKeyboardLightCount>;

// The user's lighting choice as the device object holds it. Every byte may come from the device
// or a file, so readers bound it before it indexes a table.
struct LightingState {
    uint8_t mode = 0;
    uint8_t brightness = 0;  // level 0-4
    uint8_t speed = 0;       // level 0-4, the program's scale
    uint8_t direction = 0;
    uint8_t multiColour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint32_t further = 0;  // the high byte carries a further setting (mode 17's colour choice)
    uint16_t customPage = 0;

    uint8_t FurtherSetting() const { return static_cast<uint8_t>(further >> 24); }
    friend bool operator==(const LightingState&, const LightingState&) = default;
};

// Audio-reactive settings of the keyboard: the style and the background and bar colours.
struct AudioLightingSettings {
    uint8_t style = 0;
    uint8_t backgroundRed = 0;
    uint8_t backgroundGreen = 0;
    uint8_t backgroundBlue = 0;
    uint8_t barRed = 0;
    uint8_t barGreen = 0;
    uint8_t barBlue = 0;
    uint8_t barMultiColour = 0;
    std::array<uint8_t, 4> further{};
};
static_assert(sizeof(AudioLightingSettings) == 12);
