#pragma once
// The events the keyboard reports on its consumer-control interface, decoded from the 16-bit
// value of a report into plain values the device object acts on.

#include <cstdint>

enum class KeyboardEventKind {
    Unknown,
    SettingsChanged,  // 0x0401: settings changed on the keyboard
    ProfileChanged,   // 0x0402: active profile changed on the keyboard
    Counted,          // 0x0404: counted only
    KeyPressed,       // 0x05xx
    KeyReleased,      // 0x06xx
    ActiveProfile,    // 0x10YX: profile X
    ProfileSetting,   // 0x11YX: profile X, on-device setting Y
};

struct KeyboardEvent {
    KeyboardEventKind kind = KeyboardEventKind::Unknown;
    uint16_t value = 0;
    uint8_t keyCode = 0;  // key events: the key slot
    uint8_t profile = 0;  // 0x10YX, 0x11YX: X
    uint8_t setting = 0;  // 0x11YX: Y
    bool operator==(const KeyboardEvent&) const = default;
};

KeyboardEvent DecodeKeyboardEvent(uint16_t value);
