#pragma once
// Sends the macros a key table plays to the device: the table of the macros in device slot
// order, checked against the device's capacity, in one transfer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "macros/MacroLibrary.h"
#include "protocol/CCommandChannel.h"

// Results of UploadMacros; a positive result is the number of events too many.
inline constexpr int kMacroUploadDone = 0;  // sent, or nothing had to be sent
inline constexpr int kMacroUploadNoMemory = -1;
// The device did not take the table; the key table must then not be sent either, or its keys
// would play macros the device never got.
inline constexpr int kMacroUploadTransferFailed = -2;

struct MacroUploadResult {
    int result = kMacroUploadDone;
    int commandResult = kCommandSuccess;  // the failing command's result for TransferFailed
    std::vector<uint8_t> table;           // the block as sent (empty when nothing was sent)
};

// `macroOrder`: the library index of device slot 0, 1, ... (the order the key table numbers
// its macro assignments in). A macro without a readable event file is sent with no events.
MacroUploadResult UploadMacros(CCommandChannel& channel, const MacroLibrary& library,
                               std::span<const uint8_t> macroOrder);

// What the caller of a save-and-send does with the result: whether the key table follows, and
// the language key of the message to show (empty: none). message_text_16 takes the result as
// its one integer argument; a failed transfer is reported with its command result instead.
struct MacroUploadOutcome {
    bool sendKeyTable = true;
    std::string messageKey;
};
MacroUploadOutcome JudgeMacroUpload(const MacroUploadResult& upload);
