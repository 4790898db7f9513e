#pragma once
// Turns the key assignment panel's fields into a key function and back. The panel itself
// (controls, notifications) lives elsewhere; this is its arithmetic.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "keys/KeyFunction.h"

// What the panel's category pages show. Combo items are indices, -1 when nothing is selected;
// edits hold their text as typed, since the panel converts them only when it encodes.
struct KeyAssignmentFields {
    std::optional<KeyCategory> category;  // nullopt: the function has no category

    int mouseButtonItem = -1;

    int swingDirectionItem = -1;  // 0 left, 1 right
    std::string swingCount;
    std::string swingDelay;
    std::string swingSpeed;

    int wheelDirectionItem = -1;  // 0 up, 1 down
    std::string wheelCount;
    std::string wheelDelay;
    std::string wheelSpeed;

    int dpiItem = -1;

    std::string fireInterval;
    std::string fireCount;

    int modifierOption = -1;  // 0 none, 1 Ctrl, 2 Shift, 3 Alt, 4 Windows
    std::string keyNameKey;   // language key of the key shown in the key edit; empty edit: ""

    int mediaItem = -1;
    int systemItem = -1;

    int macroItem = -1;
    int macroPlayModeItem = -1;  // 0-3 play modes, 4 repeat a number of times
    bool macroRepeatVisible = false;
    std::string macroRepeat;

    int gunItem = -1;
    int officeItem = -1;
};

inline constexpr int kMacroRepeatItem = 4;
inline constexpr int kModifierOptionCount = 5;

// Decimal text to integer as the panel's edits convert it: leading blanks and a sign, then
// digits up to the first non-digit; no digits give 0. Saturates instead of overflowing.
long long ParseDecimal(std::string_view text);

// The function the fields describe. `current` is the edited key's remembered function: it is
// returned unchanged for a category without fields or a selection that names nothing, and it
// supplies the key of category 6. macroCount bounds the macro item.
KeyFunction EncodeFunction(const KeyAssignmentFields& fields, KeyFunction current,
                           size_t macroCount);

// Fills the fields that show `function` (fields of other categories keep their values) and
// returns the function the panel remembers, which drops modifier or key bytes it cannot show.
KeyFunction DecodeFunction(KeyFunction function, size_t macroCount, KeyAssignmentFields& fields);

// The modifier option a modifier row (0-7) selects: left and right keys share one option.
int ModifierOptionOfRow(size_t row);
