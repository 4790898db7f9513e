#pragma once
// The events the mouse and the mouse pad report on their consumer-control interface, decoded
// from the 16-bit value of a report into what the device object does about them.

#include <cstdint>

enum class MouseEventKind {
    Ignored,
    ReadSettingsAgain,   // 0x0401, 0x0402 (the pad: 0x0401 only): re-read the block soon
    RestartEffect,       // 0x0403 on the cable: restart the live effect when it is effect 6
    ActiveSlot,          // 0x10YX (above 0x1000): profile slot X
    ActiveSlotAndStage,  // 0x11YX: profile slot X, active DPI stage Y
};

struct MouseEvent {
    MouseEventKind kind = MouseEventKind::Ignored;
    uint8_t slot = 0;
    uint8_t stage = 0;
    bool operator==(const MouseEvent&) const = default;
};

// `viaReceiver`: the report came through the receiver, where 0x0403 means nothing.
MouseEvent DecodeMouseEvent(uint16_t value, bool viaReceiver);
MouseEvent DecodeMousePadEvent(uint16_t value);
