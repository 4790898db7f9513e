#pragma once
// Where other programs find the program's lighting control on the session bus: the service is
// named after the desktop entry, the interface carries its version so a changed interface can
// live beside this one.

namespace lighting_bus {

constexpr const char* kService = "com.dravun.Moskeral";
constexpr const char* kPath = "/com/dravun/Moskeral";
constexpr const char* kInterface = "com.dravun.Moskeral.Lighting1";
// The report's D-Bus signature: program version, light-control flag, then one entry per row
// of the device option table (vid, pid, device kind, connected, family name).
constexpr const char* kReportSignature = "(sia(qqibs))";
// Errors a call can end in besides the bus's own InvalidArgs.
constexpr const char* kErrorNoDevice = "com.dravun.Moskeral.Error.NoDevice";
constexpr const char* kErrorNoSyncEffect = "com.dravun.Moskeral.Error.NoSyncEffect";

}  // namespace lighting_bus
