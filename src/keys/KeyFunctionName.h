#pragma once
// How a key's function is named on the key picture, in its tooltip and in the key list.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keys/KeyFunction.h"

enum class KeyFamily { kKeyboard, kMouse };

// The shown name of a function: language keys to translate (several are joined with "+"), a
// text shown as it is (a macro name, the fixed text for unknown types), or nothing, in which
// case the key keeps what it shows.
struct FunctionLabel {
    enum class Kind { kUnchanged, kLanguageKeys, kText };
    Kind kind = Kind::kUnchanged;
    std::vector<std::string_view> keys;
    std::string text;

    friend bool operator==(const FunctionLabel&, const FunctionLabel&) = default;
};

// Shown as it is, untranslated, for function types the program does not know.
inline constexpr std::string_view kUnknownFunctionText = "关闭";

FunctionLabel FunctionName(KeyFunction function, std::span<const std::string> macroNames,
                           KeyFamily family);
