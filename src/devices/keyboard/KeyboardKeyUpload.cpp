#include "devices/keyboard/KeyboardKeyUpload.h"

#include <json/value.h>

#include <algorithm>
#include <array>

#include "devices/keyboard/KeyboardLayout.h"
#include "devices/keyboard/KeyboardTransfer.h"
#include "keys/KeyTableUpload.h"
#include "platform/JsonFile.h"

KeyboardKeyUploadResult UploadKeyTable(CCommandChannel& channel, const KeyboardKeyMaps& maps,
                                       const std::vector<KeyListEntry>& keys, size_t macroCount,
                                       KeyboardKeyTableKind kind) {
    KeyboardKeyUploadResult upload;
    size_t slots = maps.SlotCount();
    if (channel.IsOpen()) {
        std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
        if (channel.ReadDeviceInfo(info) == kCommandSuccess) {
            slots = std::min<size_t>(info[KeyboardLayout::kInfoKeySlots],
                                     CCommandChannel::kMaxKeyTableSize / 3);
        }
    }
    std::vector<KeyAssignment> assignments;
    const size_t positions = std::min(keys.size(), kKeyboardEditedKeys);
    assignments.reserve(positions);
    for (size_t position = 0; position < positions; ++position) {
        assignments.push_back({keys[position].assignment, keys[position].defaultAssignment});
    }
    const KeySlotMap slotMap{std::span<const uint8_t>(maps.SlotOfPosition()).first(positions),
                             KeyboardKeyMaps::kNone};
    KeyTableUpload built =
        BuildKeyTableUpload(std::span<const uint8_t>(maps.KeyTable().data(), slots * 3),
                            assignments, slotMap, macroCount);
    upload.table = std::move(built.table);
    upload.macroOrder = std::move(built.macroOrder);
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> table{};
    std::copy(upload.table.begin(), upload.table.end(), table.begin());
    upload.result = WriteInTransfer(channel, [&] {
        return kind == KeyboardKeyTableKind::First ? channel.WriteKeyTable(table, 0)
                                                   : channel.WriteKeyTableSecond(table, 0);
    });
    return upload;
}

size_t ReadMacroCount(const std::filesystem::path& macroConfig) {
    const Json::Value root = JsonFile::ReadJson(macroConfig);
    const Json::Value& list = JsonAccess::Member(root, "MacroInfo");
    return list.isArray() ? list.size() : 0;
}
