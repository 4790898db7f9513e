#pragma once
// The command handling of a simulated mouse or mouse pad: one 64-byte request in, one answer
// out, over the product's own memory (information block, configuration area, key table). The
// configuration area is flat: each product's host addresses it with its own slot stride. Not
// thread-safe: the product serialises requests.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct SimPeripheralMemory {
    std::array<uint8_t, 34> deviceInfo{};
    std::vector<uint8_t> config;     // byte 0 is the active slot
    std::vector<uint8_t> keyTable;   // 3 bytes per key position
    std::vector<uint8_t> blockArea;  // the shooting table's area (none on the pad)

    // A mouse with five configuration slots of 128 bytes, 11 buttons in a 16-position key
    // table, the coarse-step sensor (step 100 from 200, 64 slider steps) and two stages set.
    static SimPeripheralMemory Mouse();
    // A pad with its lighting block at slot 0 and a few bytes of its own beyond the lighting.
    static SimPeripheralMemory MousePad();
};

class SimPeripheralFirmware {
public:
    using Packet = std::array<uint8_t, 64>;

    static constexpr uint8_t kStatusOk = 0x00;
    static constexpr uint8_t kStatusBadRequest = 0xFF;
    static constexpr uint8_t kStatusOutOfRange = 0xFE;
    static constexpr uint8_t kCablePayload = 56;
    static constexpr uint8_t kReceiverPayload = 24;

    explicit SimPeripheralFirmware(SimPeripheralMemory initial) : memory(std::move(initial)) {}

    Packet Handle(std::span<const uint8_t> request, bool receiverPayload);

    SimPeripheralMemory& Memory() { return memory; }
    const SimPeripheralMemory& Memory() const { return memory; }

    static Packet Answer(const Packet& request, uint8_t status);
    // Fills the two checksum bytes of an answer.
    static void Seal(Packet& answer);

private:
    Packet Serve(const Packet& request, bool receiverPayload);

    SimPeripheralMemory memory;
};
