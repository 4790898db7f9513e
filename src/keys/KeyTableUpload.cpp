#include "keys/KeyTableUpload.h"

#include <algorithm>

namespace {

bool IsDangling(KeyFunction function, size_t macroCount) {
    return function.IsMacro() && function.f1 >= macroCount;
}

// Calls visit(function, slot) for every key the device has, in key index order, with the
// function to upload before renumbering.
template <typename Visit>
void ForEachUploadedKey(std::span<const KeyAssignment> keys, const KeySlotMap& slots,
                        size_t macroCount, Visit visit) {
    const size_t count = std::min(keys.size(), slots.slotOfKey.size());
    for (size_t key = 0; key < count; ++key) {
        const uint8_t slot = slots.slotOfKey[key];
        if (slot == slots.noSlot) {
            continue;
        }
        const KeyAssignment& entry = keys[key];
        visit(IsDangling(entry.assignment, macroCount) ? entry.defaultAssignment : entry.assignment,
              slot);
    }
}

uint8_t DeviceMacroSlot(std::vector<uint8_t>& order, uint8_t macro) {
    const auto found = std::find(order.begin(), order.end(), macro);
    if (found != order.end()) {
        return static_cast<uint8_t>(found - order.begin());
    }
    order.push_back(macro);
    return static_cast<uint8_t>(order.size() - 1);
}

}  // namespace

std::vector<uint8_t> ListMacros(std::span<const KeyAssignment> keys, const KeySlotMap& slots,
                                size_t macroCount) {
    std::vector<uint8_t> order;
    ForEachUploadedKey(keys, slots, macroCount, [&](KeyFunction function, uint8_t) {
        if (function.IsMacro() && function.f1 < macroCount) {
            DeviceMacroSlot(order, function.f1);
        }
    });
    return order;
}

KeyTableUpload BuildKeyTableUpload(std::span<const uint8_t> deviceKeyTable,
                                   std::span<const KeyAssignment> keys, const KeySlotMap& slots,
                                   size_t macroCount) {
    KeyTableUpload upload{{deviceKeyTable.begin(), deviceKeyTable.end()}, {}};
    ForEachUploadedKey(keys, slots, macroCount, [&](KeyFunction function, uint8_t slot) {
        // Renumber first, so the macro order always matches ListMacros.
        if (function.IsMacro() && function.f1 < macroCount) {
            function.f1 = DeviceMacroSlot(upload.macroOrder, function.f1);
        }
        const size_t offset = size_t{3} * slot;
        if (offset + 3 > upload.table.size()) {
            return;
        }
        upload.table[offset] = function.f2;
        upload.table[offset + 1] = function.f1;
        upload.table[offset + 2] = function.f0;
    });
    return upload;
}

bool ResetDanglingMacros(std::span<KeyAssignment> keys, size_t macroCount) {
    bool changed = false;
    for (KeyAssignment& entry : keys) {
        if (IsDangling(entry.assignment, macroCount)) {
            entry.assignment = entry.defaultAssignment;
            changed = true;
        }
    }
    return changed;
}
