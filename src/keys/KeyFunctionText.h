#pragma once
// Key functions as readable text, for the command line and anything a user types: a key with
// modifiers ("ctrl+shift+f5"), "mouse:left", "wheel:up", "dpi:cycle", "fire:left,50,2",
// "media:play", "system:sleep", "disabled", "default" (the key's factory function). Whatever
// has no readable form is written "raw:" with its three bytes in hexadecimal, so every
// function that is printed can be read back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "keys/KeyFunction.h"

struct ParsedKeyFunction {
    bool useDefault = false;  // "default": the key's own factory function
    KeyFunction function;
    std::string error;  // what was expected, when the text is refused

    bool Ok() const { return error.empty(); }
};

ParsedKeyFunction ParseKeyFunctionText(std::string_view text);
std::string KeyFunctionText(KeyFunction function);
// The three bytes as the key table holds them, f2 first: "20 00 04".
std::string KeyFunctionBytes(KeyFunction function);

// The readable name of a KeyTable row ("esc", "f5", "backslash", "num7"), empty beyond the table.
std::string ReadableKeyName(size_t row);
// The KeyTable row of a readable key name, compared case-insensitively.
std::optional<size_t> FindReadableKey(std::string_view name);

// What the grammar accepts, for usage texts and error messages.
inline constexpr std::string_view kKeyFunctionGrammar =
    "a key with modifiers (ctrl+shift+f5), mouse:left|right|middle|back|forward, "
    "swing:left|right[,COUNT,DELAY,SPEED], wheel:up|down[,COUNT,DELAY,SPEED], dpi:up|down|cycle, "
    "fire:left,INTERVAL_MS,COUNT, media:NAME, system:power|sleep|wake_up, fn, gm, m1-m5, "
    "disabled, default or raw:XXXXXX";
