#pragma once
// The macro table a keyboard or mouse plays macros from: one block holding every macro a key
// is assigned to, in device slot order. Little-endian throughout:
//   header (16 bytes): 0xAA 0x55, total length, macro count n, 10 reserved bytes (zero)
//   offset table: n × 2 bytes, the offset of each macro's record from the block's start
//   records: event count, 2 reserved bytes (zero), then 4 bytes per event:
//            delay low, delay high, kind (+0x80 for "down"), button (low 8 bits)

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "macros/MacroEvent.h"

inline constexpr size_t kMacroTableHeaderSize = 16;
inline constexpr size_t kMacroRecordHeaderSize = 4;
inline constexpr size_t kMacroEventSize = 4;
inline constexpr size_t kMacroTableMaxSize = 0xFFFF;  // the length field's range
inline constexpr size_t kMacroCapacityUnit = 128;     // device information byte 6 counts these

// 16 + 6n + 4 × (all events).
size_t MacroTableLength(std::span<const size_t> eventCounts);

std::array<uint8_t, kMacroEventSize> EncodeMacroEvent(const MacroEvent& event);

// The whole block; nothing when it would not fit the 16-bit length and offsets.
std::optional<std::vector<uint8_t>> EncodeMacroTable(
    const std::vector<std::vector<MacroEvent>>& macros);

// 0 when a table of `length` bytes fits `capacity`; otherwise roughly how many events are too
// many: (length − capacity) ÷ 4 + 1.
size_t MacroTableOverflow(size_t length, size_t capacity);
