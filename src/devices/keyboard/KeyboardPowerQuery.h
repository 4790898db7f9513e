#pragma once
// The keyboard's battery query: reads the status block and hands it to whoever shows it (the
// window's power control and message 3329 on the Qt side).

#include <array>
#include <cstdint>

#include "devices/keyboard/KeyboardLayout.h"
#include "protocol/CCommandChannel.h"

using KeyboardStatusBlock = std::array<uint8_t, KeyboardLayout::kStatusSize>;

class IKeyboardPowerSink {
public:
    virtual ~IKeyboardPowerSink() = default;
    // Called on the querying thread. Byte 0 is the battery percent, byte 3 the path (1 receiver,
    // 0 cable), byte 4 the state the main window receives as the message's wParam.
    virtual void OnPowerStatus(const KeyboardStatusBlock& status) = 0;
};

// Skipped (returning 0) while `paused` or when the keyboard is not linked. Returns the status
// read's result; the sink hears only of a successful read.
int QueryPower(CCommandChannel& channel, bool paused, IKeyboardPowerSink& sink);
