#pragma once
// What the keyboard says about its keys at connection: the device information block, its key
// table and key attributes, and the maps from the program's key positions to the keyboard's key
// slots and light indices built from them. Every index the keyboard supplies is bounded here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "keys/KeyPositionTable.h"
#include "protocol/CCommandChannel.h"

class KeyboardKeyMaps {
public:
    static constexpr uint8_t kNone = 255;
    using PositionMap = std::array<uint8_t, kKeyboardKeyPositions>;

    KeyboardKeyMaps();

    // Reads the information block, key table and key attributes in one transfer, then builds
    // the maps. Stops after the information block, leaving the tables as they were, when the
    // keyboard claims more key slots than a key table holds. Nothing happens while the channel
    // is closed. Returns the result of the first command that failed, else 1.
    // `lastSent`: the functions last sent by key position (the profile's key list), so that
    // reassigned keys are found in their slots; empty when not known.
    int ReadKeyTables(CCommandChannel& channel, std::span<const KeyFunction> lastSent = {});
    // Finds each position's key among the keyboard's slots; a position whose key is missing, or
    // whose light index would fall outside a frame, gets none.
    void BuildKeyMaps(std::span<const KeyFunction> lastSent = {});

    const std::array<uint8_t, CCommandChannel::kDeviceInfoSize>& DeviceInfo() const {
        return deviceInfo;
    }
    const std::array<uint8_t, CCommandChannel::kMaxKeyTableSize>& KeyTable() const {
        return keyTable;
    }
    // Key slots the keyboard reported, bounded to what a key table holds.
    size_t SlotCount() const;
    const PositionMap& SlotOfPosition() const { return slotOfPosition; }
    const PositionMap& LedOfPosition() const { return ledOfPosition; }
    // The key position whose slot is `slot`, if any. Safe on a synchronisation thread while
    // the maps are rebuilt; the other accessors belong to the thread that reads the tables.
    std::optional<int> PositionOfSlot(int slot) const;

    // Tests and tools that already hold the tables.
    void SetTables(const std::array<uint8_t, CCommandChannel::kDeviceInfoSize>& info,
                   const std::array<uint8_t, CCommandChannel::kMaxKeyTableSize>& table,
                   const std::array<uint8_t, CCommandChannel::kMaxKeyTableSize>& attributes);

private:
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> deviceInfo{};
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> keyTable{};
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> keyAttributes{};
    mutable std::mutex slotMutex;  // guards slotOfPosition against PositionOfSlot
    PositionMap slotOfPosition{};
    PositionMap ledOfPosition{};
};
