#pragma once
// Sends a key-assignment list to the keyboard as its first or second key table. The macro
// numbers of the list are renumbered in order of first use; that order is handed back, since
// the macro upload must send the macros in the same order.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "devices/keyboard/KeyboardKeyMaps.h"
#include "profiles/ProfileRecords.h"
#include "protocol/CCommandChannel.h"

enum class KeyboardKeyTableKind { First, Second };

struct KeyboardKeyUploadResult {
    int result = kCommandNoAnswer;    // 1, or the first failing command's result
    std::vector<uint8_t> table;       // the key table as sent (3 bytes per key slot)
    std::vector<uint8_t> macroOrder;  // macro library index of device macro slot 0, 1, ...
};

// Key positions 0-125 of `keys` (one entry per key position) go to their slots; positions
// without a slot are skipped. Macro references at or beyond `macroCount` fall back to the key's
// default. With the channel closed the table is built from the last key table read, nothing is
// sent and the result is kCommandNoAnswer.
KeyboardKeyUploadResult UploadKeyTable(CCommandChannel& channel, const KeyboardKeyMaps& maps,
                                       const std::vector<KeyListEntry>& keys, size_t macroCount,
                                       KeyboardKeyTableKind kind);

// The number of macros in a macro library file ("MacroInfo"); 0 when it cannot be read.
size_t ReadMacroCount(const std::filesystem::path& macroConfig);
