#pragma once
// Sends the keyboard what its keys play: first the macros the key list uses, then the key
// table, which numbers its macro assignments by the same slots. When the macros do not reach
// the keyboard the key table is held back, so no key points at a macro the keyboard lacks.

#include <cstdint>
#include <vector>

#include "devices/keyboard/KeyboardKeyMaps.h"
#include "devices/keyboard/KeyboardKeyUpload.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroUpload.h"

// The library index of each device macro slot, in the order the key table numbers them.
std::vector<uint8_t> ListKeyboardMacros(const KeyboardKeyMaps& maps,
                                        const std::vector<KeyListEntry>& keys, size_t macroCount);

struct KeyboardAssignmentUpload {
    MacroUploadResult macros;
    MacroUploadOutcome outcome;    // the message to show, and whether the key table followed
    KeyboardKeyUploadResult keys;  // meaningful only when the key table was sent
};

KeyboardAssignmentUpload UploadMacrosAndKeyTable(CCommandChannel& channel,
                                                 const KeyboardKeyMaps& maps,
                                                 const std::vector<KeyListEntry>& keys,
                                                 const MacroLibrary& library);
