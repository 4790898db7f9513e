#pragma once
// Everything the keyboard's software effects remember from one frame to the next.

#include <array>
#include <cstdint>

#include "lighting/LightingTables.h"
#include "lighting/LightingTypes.h"
#include "lighting/SharedFrames.h"

inline constexpr int kAudioLevelCount = 25;
using AudioLevels = std::array<int32_t, kAudioLevelCount>;

// Per-key state of the reactive modes 7 and 25.
enum class KeyState : uint8_t { Idle = 0, Held = 1, Released = 2 };

// Four bitmaps of one byte per key-grid column, bit r = grid row r; ripples spread over them.
struct RippleBitmaps {
    using Bitmap = std::array<uint8_t, LightTables::kGridColumns>;
    Bitmap a{};
    Bitmap b{};
    Bitmap c{};
    Bitmap d{};

    uint8_t Combined(int column) const { return a[column] | b[column] | c[column] | d[column]; }
    void SetInAll(int column, int row) {
        const auto bit = static_cast<uint8_t>(1u << row);
        a[column] |= bit;
        b[column] |= bit;
        c[column] |= bit;
        d[column] |= bit;
    }
};

struct KeyboardEffectState {
    SharedEffectState shared;  // phase, colour index, blink state and last toggle
    std::array<uint8_t, kKeyboardLightCount> reactive{};
    std::array<uint8_t, kKeyboardLightCount> hue{};
    std::array<KeyState, kKeyboardLightCount> keyState{};
    std::array<uint8_t, kKeyboardLightCount> secondCounter{};  // mode 22
    std::array<bool, kKeyboardLightCount> pressed{};           // keys the user holds down (mode 25)
    std::array<uint8_t, LightTables::kGridColumns> wave{};
    RippleBitmaps ripple;
    uint8_t frameCounter = 0;  // mode 13's frame parity and mode 14's stage
    uint8_t columnOffset = 0;  // audio style 1 and 4
    std::array<uint8_t, LightTables::kGridColumns> dotFlags{};  // audio style 4
    Rgb hostColour;                                             // mode 30
};
