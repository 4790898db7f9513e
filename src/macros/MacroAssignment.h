#pragma once
// A key's macro assignment as a user types it: "macro:NAME" with an optional play mode
// (",once", ",repeat", ",hold", ",mode3") or repeat count (",3"). The name is looked up in the
// device's macro library, so a key can only point at a macro that exists.

#include <string>
#include <string_view>
#include <vector>

#include "keys/KeyFunction.h"

struct ParsedMacroAssignment {
    KeyFunction function;
    std::string error;  // what is wrong, when the text is refused

    bool Ok() const { return error.empty(); }
};

// Whether the text is a macro assignment at all ("macro:" in any case).
bool IsMacroAssignmentText(std::string_view text);
// `names`: the library's macro names in index order (compared without regard to case).
ParsedMacroAssignment ParseMacroAssignment(std::string_view text,
                                           const std::vector<std::string>& names);
// "macro:NAME,MODE" or "macro:NAME,COUNT"; empty for a function that is no macro or whose
// macro is not in `names`.
std::string MacroAssignmentText(KeyFunction function, const std::vector<std::string>& names);

inline constexpr std::string_view kMacroAssignmentGrammar =
    "macro:NAME[,once|repeat|hold|mode3|COUNT] (COUNT 1-255)";
