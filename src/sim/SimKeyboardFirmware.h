#pragma once
// The simulated keyboard's command handling: one 64-byte request in, one answer out. Checks the
// checksum, the command and the range of every access, and serves the memory regions. Not
// thread-safe: its owner serialises requests as the keyboard's one command queue does.

#include <array>
#include <cstdint>
#include <span>

#include "sim/SimKeyboardMemory.h"

class SimKeyboardFirmware {
public:
    using Packet = std::array<uint8_t, 64>;

    // Answer status values.
    static constexpr uint8_t kStatusOk = 0x00;
    static constexpr uint8_t kStatusBadRequest = 0xFF;  // checksum, command or report id wrong
    static constexpr uint8_t kStatusOutOfRange = 0xFE;  // offset or length outside the region

    // Payload bytes one packet may carry on each path.
    static constexpr uint8_t kCablePayload = 56;
    static constexpr uint8_t kReceiverPayload = 24;

    explicit SimKeyboardFirmware(const SimKeyboardMemory& initial = SimKeyboardMemory::Factory())
        : memory(initial) {}

    // `receiverPayload`: the request came through the receiver, whose radio frames carry fewer
    // payload bytes.
    Packet Handle(std::span<const uint8_t> request, bool receiverPayload);

    SimKeyboardMemory& Memory() { return memory; }
    const SimKeyboardMemory& Memory() const { return memory; }
    bool HostLighting() const { return hostLighting; }
    bool InTransfer() const { return inTransfer; }
    // True once a write changed persisted memory; cleared by the caller after saving.
    bool Dirty() const { return dirty; }
    void ClearDirty() { dirty = false; }

    // Builds an answer with the given status; `request` supplies code, length and offset.
    static Packet Answer(const Packet& request, uint8_t status);

private:
    Packet Serve(std::span<const uint8_t> request, bool receiverPayload);

    SimKeyboardMemory memory;
    bool hostLighting = false;
    bool inTransfer = false;
    bool dirty = false;
};
