#pragma once
// The program's debug log: whole lines on standard error, off unless the environment variable
// MOSKERAL_DEBUG is set or a program switches it on (--debug, --trace). Safe from any thread.

#include <functional>
#include <string_view>

class DebugLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static bool Enabled();
    static void SetEnabled(bool enabled);

    // Writes one line when the log is on; the line must not end with a line break.
    static void Write(std::string_view line);

    // Replaces standard error as the destination (tests); an empty sink restores it.
    static void SetSink(Sink sink);
};
