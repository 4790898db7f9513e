#pragma once
// Finds the keyboard's command interface (on its cable first, else through its receiver) and
// opens a command channel on it, for the sub-commands that talk to the keyboard.

#include <string>

#include "CtlCommand.h"
#include "protocol/CCommandChannel.h"

// Opens `channel` on the keyboard. kExitOk when open; otherwise the exit status, with the reason
// written to the context's error stream.
int OpenKeyboardChannel(CtlContext& context, CCommandChannel& channel);

// Writes "NAME returned RESULT (meaning)" and gives kExitDeviceError.
int ReportDeviceError(CtlContext& context, const char* operation, int result);

// Bytes as two-digit hexadecimal numbers separated by blanks.
std::string HexBytes(const uint8_t* bytes, size_t count);
