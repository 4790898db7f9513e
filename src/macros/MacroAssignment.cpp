#include "macros/MacroAssignment.h"

#include <array>
#include <charconv>

#include "macros/MacroLibrary.h"

namespace {

constexpr std::string_view kPrefix = "macro:";
// The play modes 0-3 in the order of the key panel's play-mode list.
constexpr std::array<std::string_view, 4> kPlayModes = {"once", "repeat", "hold", "mode3"};
constexpr int kMaxRepeat = 255;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

ParsedMacroAssignment Refuse(std::string error) {
    ParsedMacroAssignment parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

bool IsMacroAssignmentText(std::string_view text) {
    text = Trim(text);
    return text.size() >= kPrefix.size() &&
           SameMacroName(std::string(text.substr(0, kPrefix.size())), std::string(kPrefix));
}

ParsedMacroAssignment ParseMacroAssignment(std::string_view text,
                                           const std::vector<std::string>& names) {
    if (!IsMacroAssignmentText(text)) {
        return Refuse("expected " + std::string(kMacroAssignmentGrammar));
    }
    text = Trim(text).substr(kPrefix.size());
    // A macro name may hold commas: only the last comma can start the play mode.
    std::string_view name = text;
    std::string_view mode;
    if (const size_t comma = text.rfind(','); comma != std::string_view::npos) {
        name = text.substr(0, comma);
        mode = Trim(text.substr(comma + 1));
    }
    name = Trim(name);
    if (name.empty()) {
        return Refuse("no macro name given: expected " + std::string(kMacroAssignmentGrammar));
    }
    size_t index = names.size();
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameMacroName(names[i], std::string(name))) {
            index = i;
            break;
        }
    }
    if (index == names.size()) {
        return Refuse("no macro named '" + std::string(name) +
                      "' in the library (moskeralctl macro list shows them)");
    }
    if (index > 0xFF) {
        return Refuse("the macro '" + std::string(name) + "' is beyond what a key can point at");
    }
    ParsedMacroAssignment parsed;
    const auto macro = static_cast<uint8_t>(index);
    parsed.function = {kFunctionMacroMode, macro, 0};
    if (mode.empty()) {
        return parsed;
    }
    for (size_t i = 0; i < kPlayModes.size(); ++i) {
        if (SameMacroName(std::string(mode), std::string(kPlayModes[i]))) {
            parsed.function.f0 = static_cast<uint8_t>(i);
            return parsed;
        }
    }
    int count = 0;
    const auto [end, error] = std::from_chars(mode.data(), mode.data() + mode.size(), count);
    if (error != std::errc() || end != mode.data() + mode.size() || count < 1 ||
        count > kMaxRepeat) {
        return Refuse("unknown play mode '" + std::string(mode) + "': expected " +
                      std::string(kMacroAssignmentGrammar));
    }
    parsed.function = {kFunctionMacroRepeat, macro, static_cast<uint8_t>(count)};
    return parsed;
}

std::string MacroAssignmentText(KeyFunction function, const std::vector<std::string>& names) {
    if (!function.IsMacro() || function.f1 >= names.size()) {
        return {};
    }
    std::string text = std::string(kPrefix) + names[function.f1] + ',';
    if (function.f2 == kFunctionMacroRepeat) {
        return text + std::to_string(function.f0);
    }
    return function.f0 < kPlayModes.size() ? text + std::string(kPlayModes[function.f0]) : "";
}
