#pragma once
// The three-byte key function every key and button carries: f2 is the function type, f1 and f0
// its parameters. Profiles store it as one integer, the device's key table as three bytes.

#include <cstdint>

struct KeyFunction {
    uint8_t f2 = 0;
    uint8_t f1 = 0;
    uint8_t f0 = 0;

    friend constexpr bool operator==(const KeyFunction&, const KeyFunction&) = default;

    // f2 × 65536 + f1 × 256 + f0, the form of "Assignment" and "DefaultAssignment".
    constexpr int64_t ToStored() const { return (int64_t{f2} << 16) | (int64_t{f1} << 8) | f0; }

    // Profiles are hand-editable, so any integer is accepted; only its low 24 bits count.
    static constexpr KeyFunction FromStored(int64_t stored) {
        const auto bits = static_cast<uint64_t>(stored);
        return {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                static_cast<uint8_t>(bits)};
    }

    constexpr bool IsMacro() const;
};

// Function types (f2).
inline constexpr uint8_t kFunctionNone = 0x00;
inline constexpr uint8_t kFunctionMouseButton = 0x10;
inline constexpr uint8_t kFunctionHorizontalRepeat = 0x11;
inline constexpr uint8_t kFunctionVerticalRepeat = 0x12;
inline constexpr uint8_t kFunctionDpi = 0x13;
inline constexpr uint8_t kFunctionFire = 0x14;
inline constexpr uint8_t kFunctionDpiShift = 0x16;
inline constexpr uint8_t kFunctionKeyboard = 0x20;
inline constexpr uint8_t kFunctionOfficeShortcut = 0x22;
inline constexpr uint8_t kFunctionShowWindow = 0x23;
inline constexpr uint8_t kFunctionConsumer = 0x30;
inline constexpr uint8_t kFunctionSystem = 0x40;
inline constexpr uint8_t kFunctionMacroMode = 0x70;    // 'p': f1 macro, f0 play mode 0-3
inline constexpr uint8_t kFunctionMacroRepeat = 0x71;  // 'q': f1 macro, f0 repeat count
inline constexpr uint8_t kFunctionGun = 0x72;
inline constexpr uint8_t kFunctionFactory = 0xA0;
inline constexpr uint8_t kFunctionOfficeEmpty = 0xB0;
inline constexpr uint8_t kFunctionFactoryMacro = 0xD0;

// A keyboard key whose modifier byte is exactly this is shown as an office shortcut.
inline constexpr uint8_t kOfficeModifier = 0x10;

constexpr bool KeyFunction::IsMacro() const {
    return f2 == kFunctionMacroMode || f2 == kFunctionMacroRepeat;
}

// The categories of the key assignment panel: the user data of the category combo's items.
enum class KeyCategory : int {
    kNone = 0,
    kMouseButton = 1,
    kHorizontalRepeat = 2,
    kVerticalRepeat = 3,
    kDpi = 4,
    kFire = 5,
    kKeyboard = 6,
    kMedia = 7,
    kSystem = 8,
    kMacro = 9,
    kGun = 10,
    kOfficeShortcut = 11,
};
