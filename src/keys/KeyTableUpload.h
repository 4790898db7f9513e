#pragma once
// Turns a profile's key list into the bytes of the device's key table. Macro references in the
// profile are macro library indices; on the device they are macro slots, numbered in the order
// the keys first use them, and that order is also the order the macros are uploaded in.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keys/KeyFunction.h"

// One key of a key list: what it does now and what it did from the factory.
struct KeyAssignment {
    KeyFunction assignment;
    KeyFunction defaultAssignment;
};

// Where each key index lives in the device's key table.
struct KeySlotMap {
    std::span<const uint8_t> slotOfKey;  // device key slot per key index
    uint8_t noSlot;                      // marks a key index the device lacks
};

struct KeyTableUpload {
    std::vector<uint8_t> table;       // the device's key table with the keys written in
    std::vector<uint8_t> macroOrder;  // macro library index of device macro slot 0, 1, ...
};

// The macro library indices the key list uses, in order of first use. Keys the device lacks
// and references at or beyond macroCount are left out. The key indices considered are those
// both spans cover.
std::vector<uint8_t> ListMacros(std::span<const KeyAssignment> keys, const KeySlotMap& slots,
                                size_t macroCount);

// Starts from the key table as last read from the device, so slots the key list does not
// cover keep their bytes. A macro reference is renumbered to its device slot; one beyond the
// library falls back to the key's default function. A slot outside the table is skipped.
KeyTableUpload BuildKeyTableUpload(std::span<const uint8_t> deviceKeyTable,
                                   std::span<const KeyAssignment> keys, const KeySlotMap& slots,
                                   size_t macroCount);

// Resets every macro reference beyond the library to the key's default function; true when
// any key changed.
bool ResetDanglingMacros(std::span<KeyAssignment> keys, size_t macroCount);
