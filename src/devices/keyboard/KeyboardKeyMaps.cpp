#include "devices/keyboard/KeyboardKeyMaps.h"

#include <algorithm>

#include "devices/keyboard/KeyboardLayout.h"

KeyboardKeyMaps::KeyboardKeyMaps() {
    slotOfPosition.fill(kNone);
    ledOfPosition.fill(kNone);
}

size_t KeyboardKeyMaps::SlotCount() const {
    return std::min<size_t>(deviceInfo[KeyboardLayout::kInfoKeySlots],
                            CCommandChannel::kMaxKeyTableSize / 3);
}

int KeyboardKeyMaps::ReadKeyTables(CCommandChannel& channel,
                                   std::span<const KeyFunction> lastSent) {
    if (!channel.IsOpen()) {
        return kCommandNoAnswer;
    }
    int first = kCommandSuccess;
    auto note = [&first](int result) {
        if (first == kCommandSuccess && result != kCommandSuccess) {
            first = result;
        }
    };
    note(channel.BeginTransfer());
    note(channel.ReadDeviceInfo(deviceInfo));
    if (channel.SetKeyTableSize(deviceInfo[KeyboardLayout::kInfoKeySlots] * 3) != kCommandSuccess) {
        return first == kCommandSuccess ? kCommandNoAnswer : first;
    }
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> buffer{};
    note(channel.ReadKeyTable(buffer));
    keyTable = buffer;
    buffer.fill(0);
    note(channel.ReadKeyAttributes(buffer));
    keyAttributes = buffer;
    note(channel.EndTransfer());
    BuildKeyMaps(lastSent);
    return first;
}

void KeyboardKeyMaps::BuildKeyMaps(std::span<const KeyFunction> lastSent) {
    const size_t slots = SlotCount();
    const std::span<const uint8_t> table(keyTable.data(), slots * 3);
    const std::vector<uint8_t> map =
        lastSent.empty()
            ? BuildKeyPositionMap(table, slots, KeyboardFactoryFunctions(), kNone)
            : BuildKeyPositionMap(table, slots, KeyboardFactoryFunctions(), lastSent, kNone);
    std::lock_guard lock(slotMutex);
    slotOfPosition.fill(kNone);
    ledOfPosition.fill(kNone);
    for (size_t position = 0; position < slotOfPosition.size() && position < map.size();
         ++position) {
        const uint8_t slot = map[position];
        if (slot == kNone || slot >= slots) {
            continue;
        }
        slotOfPosition[position] = slot;
        const uint8_t led = keyAttributes[slot];
        if (led <= KeyboardLayout::kMaxLightIndex) {
            ledOfPosition[position] = led;
        }
    }
}

std::optional<int> KeyboardKeyMaps::PositionOfSlot(int slot) const {
    if (slot < 0 || slot >= kNone) {
        return std::nullopt;
    }
    std::lock_guard lock(slotMutex);
    const auto found = std::find(slotOfPosition.begin(), slotOfPosition.end(), slot);
    if (found == slotOfPosition.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - slotOfPosition.begin());
}

void KeyboardKeyMaps::SetTables(
    const std::array<uint8_t, CCommandChannel::kDeviceInfoSize>& info,
    const std::array<uint8_t, CCommandChannel::kMaxKeyTableSize>& table,
    const std::array<uint8_t, CCommandChannel::kMaxKeyTableSize>& attributes) {
    deviceInfo = info;
    keyTable = table;
    keyAttributes = attributes;
    BuildKeyMaps();
}
