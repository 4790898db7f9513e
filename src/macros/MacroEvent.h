#pragma once
// One step of a macro as its event file stores it ("Type", "Button", "Action", "Delay"), the
// limits every macro shares, and the conversions between the stored object and the typed step.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Event kinds ("Type").
inline constexpr int kMacroEventMouseButton = 1;
inline constexpr int kMacroEventMoveHorizontal = 4;
inline constexpr int kMacroEventMoveVertical = 5;
inline constexpr int kMacroEventModifier = 9;
inline constexpr int kMacroEventKey = 10;

inline constexpr std::size_t kMaxMacros = 50;
inline constexpr std::size_t kMaxMacroEvents = 4000;
inline constexpr uint16_t kMaxMacroDelay = 65535;
inline constexpr int kMacroFileVersion = 64;

struct MacroEvent {
    int Type = 0;
    int Button = 0;
    bool down = true;  // "Action": "down" or "up"
    // The stored "Delay" as read, before any clamping: the upload and the editor treat values
    // beyond 16 bits differently only in how they clamp, so the raw number is kept.
    int64_t delay = 0;

    bool operator==(const MacroEvent&) const = default;

    // The delay a save writes and the device plays: 0 to 65535.
    uint16_t ClampedDelay() const;

    // A step read from any JSON value: members of the wrong type read as 0 / "up".
    static MacroEvent FromJson(const Json::Value& value);
    // A new stored object with every member, "Delay" as its decimal text.
    Json::Value ToJson() const;
};

// The number a "Delay" value holds: the decimal digits its text starts with (after blanks and a
// sign), as a string-to-integer conversion reads them; integers are taken as they are.
int64_t ParseMacroDelay(const Json::Value& delay);
// "Delay" as every save writes it: the clamped number's decimal text ("007" becomes "7").
std::string MacroDelayText(int64_t delay);
