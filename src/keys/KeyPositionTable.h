#pragma once
// The factory function of every key index of the keyboard and the mouse. A device's key
// position map finds each key index's slot in the device's key table by this function.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keys/KeyFunction.h"

inline constexpr size_t kKeyboardKeyPositions = 170;
// Key indices 0-125 are the keys a user can assign; the rest are light positions only.
inline constexpr size_t kKeyboardEditedKeys = 126;
inline constexpr uint8_t kKeyboardNoSlot = 255;

inline constexpr size_t kMouseButtons = 11;
inline constexpr uint8_t kMouseNoSlot = 170;

// The function of a key position without a factory key.
inline constexpr KeyFunction kNoFactoryKey = {kFunctionKeyboard, 0, 0};

std::span<const KeyFunction> KeyboardFactoryFunctions();
std::span<const KeyFunction> MouseFactoryFunctions();

// For each factory function, the first device key slot (below slotCount and inside the
// table, 3 bytes a slot, f2 first) holding the same three bytes; noSlot when none does. A
// position without a factory key never gets a slot: an empty device slot would otherwise
// collect every such position.
std::vector<uint8_t> BuildKeyPositionMap(std::span<const uint8_t> deviceKeyTable, size_t slotCount,
                                         std::span<const KeyFunction> factoryFunctions,
                                         uint8_t noSlot);

// The same for a device that holds reassigned keys: each position first looks for what it was
// last sent (`lastSent`, by position), then for its factory function, each time among the slots
// no earlier position took, so a key that now sends another key's function keeps its own slot.
std::vector<uint8_t> BuildKeyPositionMap(std::span<const uint8_t> deviceKeyTable, size_t slotCount,
                                         std::span<const KeyFunction> factoryFunctions,
                                         std::span<const KeyFunction> lastSent, uint8_t noSlot);
