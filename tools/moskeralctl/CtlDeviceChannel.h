#pragma once
// Finds the command interface of the chosen family (--family) by the supported-device table, on
// the product's own cable first, else through its receiver, and opens a command channel on it.

#include <string>

#include "CtlCommand.h"
#include "protocol/CCommandChannel.h"

// Opens `channel` on the device. kExitOk when open; otherwise the exit status, with the reason
// written to the context's error stream.
int OpenDeviceChannel(CtlContext& context, CCommandChannel& channel);

// Writes "NAME returned RESULT (meaning)" and gives kExitDeviceError.
int ReportDeviceError(CtlContext& context, const char* operation, int result);

// Bytes as two-digit hexadecimal numbers separated by blanks.
std::string HexBytes(const uint8_t* bytes, size_t count);
