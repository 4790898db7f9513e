#include "devices/keyboard/KeyboardMacroUpload.h"

#include <algorithm>
#include <span>

#include "devices/keyboard/KeyboardLayout.h"
#include "keys/KeyTableUpload.h"

std::vector<uint8_t> ListKeyboardMacros(const KeyboardKeyMaps& maps,
                                        const std::vector<KeyListEntry>& keys, size_t macroCount) {
    // Walks the keys exactly as UploadKeyTable does, so slot j is the macro keys with f1 = j play.
    const size_t positions = std::min(keys.size(), kKeyboardEditedKeys);
    std::vector<KeyAssignment> assignments;
    assignments.reserve(positions);
    for (size_t position = 0; position < positions; ++position) {
        assignments.push_back({keys[position].assignment, keys[position].defaultAssignment});
    }
    const KeySlotMap slotMap{std::span<const uint8_t>(maps.SlotOfPosition()).first(positions),
                             KeyboardKeyMaps::kNone};
    return ListMacros(assignments, slotMap, macroCount);
}

KeyboardAssignmentUpload UploadMacrosAndKeyTable(CCommandChannel& channel,
                                                 const KeyboardKeyMaps& maps,
                                                 const std::vector<KeyListEntry>& keys,
                                                 const MacroLibrary& library) {
    KeyboardAssignmentUpload upload;
    const size_t macroCount = library.Macros().size();
    const std::vector<uint8_t> order = ListKeyboardMacros(maps, keys, macroCount);
    upload.macros = UploadMacros(channel, library, order);
    upload.outcome = JudgeMacroUpload(upload.macros);
    if (upload.outcome.sendKeyTable) {
        upload.keys = UploadKeyTable(channel, maps, keys, macroCount, KeyboardKeyTableKind::First);
    }
    return upload;
}
