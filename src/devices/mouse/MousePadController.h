#pragma once
// The mouse pad's device logic over its command channel: its 21-byte lighting block, read from
// slot × 33 and written to slot × 64 as the pad's firmware addresses them. The mirror holds the
// effect number and the plain speed; the device codes and the inverted speed exist only on the
// wire. Bytes the program does not interpret are passed back exactly as they were read.

#include <array>
#include <cstdint>
#include <vector>

#include "profiles/ProfileRecords.h"
#include "protocol/CCommandChannel.h"

namespace MousePadConfig {

constexpr size_t kSize = 21;
constexpr size_t kReadBuffer = 34;  // the read asks for this much and keeps the first kSize
constexpr uint16_t kReadStride = 33;
constexpr uint16_t kWriteStride = 64;

constexpr size_t kSlot = 0;
constexpr size_t kEffect = 1;
constexpr size_t kBrightness = 2;
constexpr size_t kSpeed = 3;
constexpr size_t kPassedThrough = 4;
constexpr size_t kMultiColour = 5;
constexpr size_t kRed = 6;
constexpr size_t kGreen = 7;
constexpr size_t kBlue = 8;
constexpr size_t kTail = 9;  // 9-20: passed through

static_assert(kTail + 12 == kSize);
static_assert(kSize <= kReadBuffer);

constexpr uint8_t kMaxSpeed = 4;
// Effect numbers from this one on have no device code of their own; effect 0's code is sent.
constexpr uint8_t kFirstUncodedEffect = 9;

using Block = std::array<uint8_t, kSize>;

}  // namespace MousePadConfig

class MousePadController {
public:
    MousePadController(CCommandChannel& channel, std::vector<uint8_t> effectCodes);

    // The information block, inside a transfer; its result.
    int FirstRead();
    // The slot byte, then the slot's block. On success the mirror holds it (effect number, plain
    // speed); on failure nothing changes.
    int ReadConfig();
    // Sends the mirror with device codes and inverted speed to `slot` × 64; the mirror stays as it
    // is. Refused with kCommandNoAnswer, nothing sent, until a block was read: the bytes the pad
    // keeps for itself are known only then.
    int WriteConfig(uint8_t slot);

    // Effect, brightness, speed, multi-colour and colour from the lighting record.
    void ApplyLight(const LightInfo& light);
    LightInfo Light() const;

    // The 21 bytes as they go on the wire.
    MousePadConfig::Block WireBlock() const;

    const MousePadConfig::Block& Mirror() const { return mirror; }
    bool ConfigRead() const { return configRead; }
    uint8_t DeviceSlot() const { return mirror[MousePadConfig::kSlot]; }

private:
    CCommandChannel& channel;
    const std::vector<uint8_t> effectCodes;
    MousePadConfig::Block mirror{};
    bool configRead = false;
};
