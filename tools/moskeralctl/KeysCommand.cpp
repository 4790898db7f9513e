// moskeralctl keys: what every key of the keyboard does, and changing it. A change goes into the
// keyboard's selected profile and is then sent as the whole key table, as the window does it.

#include <json/value.h>

#include <optional>
#include <ostream>

#include "CtlCommand.h"
#include "CtlKeyboard.h"
#include "CtlMouse.h"
#include "keys/KeyFunctionText.h"
#include "macros/MacroAssignment.h"
#include "macros/MacroLibrary.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl keys dump\n"
    "       moskeralctl keys set KEY FUNCTION\n"
    "       moskeralctl keys set KEY macro:NAME[,once|repeat|hold|mode3|COUNT]\n"
    "       moskeralctl keys reset [KEY]\n"
    "KEY: a key position 0-125 or the key's name (esc, f5, a, pageup ...)\n";

int Usage(CtlContext& context) {
    *context.err << kUsage << "FUNCTION: " << kKeyFunctionGrammar << ", " << kMacroAssignmentGrammar
                 << '\n';
    return kExitUsage;
}

int Dump(CtlContext& context, CtlKeyboard& keyboard) {
    const KeyboardKeyMaps& maps = keyboard.controller.Maps();
    const auto& table = maps.KeyTable();
    std::ostream& out = *context.out;
    Json::Value rows(Json::arrayValue);
    if (!context.json) {
        out << "position key slot light function bytes\n";
    }
    for (size_t position = 0; position < kKeyboardKeyPositions; ++position) {
        const uint8_t slot = maps.SlotOfPosition()[position];
        if (slot == KeyboardKeyMaps::kNone) {
            continue;
        }
        const uint8_t light = maps.LedOfPosition()[position];
        const KeyFunction function{table[3 * slot], table[3 * slot + 1], table[3 * slot + 2]};
        const std::string name = KeyPositionName(position);
        if (context.json) {
            Json::Value row;
            row["position"] = static_cast<Json::UInt>(position);
            row["key"] = name;
            row["slot"] = slot;
            row["light"] = light == KeyboardKeyMaps::kNone ? Json::Value() : Json::Value(light);
            row["text"] = KeyFunctionText(function);
            row["raw"] = KeyFunctionBytes(function);
            rows.append(row);
            continue;
        }
        out << position << ' ' << (name.empty() ? "-" : name) << ' ' << int{slot} << ' '
            << (light == KeyboardKeyMaps::kNone ? std::string("-") : std::to_string(light)) << ' '
            << KeyFunctionText(function) << ' ' << KeyFunctionBytes(function) << '\n';
    }
    if (context.json) {
        out << JsonFile::StyledText(rows);
    }
    return kExitOk;
}

// What `keys set` and `keys reset` are asked to do, checked before the keyboard is opened.
struct KeyChange {
    std::optional<size_t> position;       // nullopt: every key
    std::optional<KeyFunction> function;  // nullopt: the factory function
};

std::vector<std::string> KeyboardMacroNames() {
    return MacroLibrary(DataFolders::DeviceDataFolder("keyboard")).MacroNames();
}

int Change(CtlContext& context, CtlKeyboard& keyboard, CtlKeyboardProfile& profile,
           const KeyChange& change) {
    if (change.position) {
        if (!SetProfileKey(profile.document, *change.position, change.function)) {
            *context.err << "moskeralctl: the profile has no key " << *change.position << '\n';
            return kExitDeviceError;
        }
    } else {
        ResetProfileKeys(profile.document);
    }
    KeyboardFlowHooks hooks;
    hooks.uploadMacros = KeyboardMacroUpload(keyboard, profile.document);
    const KeyboardFlowResult sent =
        SendKeyAssignments(keyboard.controller, profile.document, KeyboardMacroCount(), hooks);
    if (const int status = ReportKeyboardFlow(context, sent); status != kExitOk) {
        return status;
    }
    if (change.position) {
        const KeyFunction now =
            ProfileKey(profile.document, *change.position).value_or(KeyFunction{});
        const std::string macro = MacroAssignmentText(now, KeyboardMacroNames());
        *context.out << *change.position << ' ' << KeyPositionName(*change.position) << ' '
                     << (macro.empty() ? KeyFunctionText(now) : macro) << '\n';
    }
    return kExitOk;
}

int Keys(CtlContext& context) {
    if (IsMouseFamily(context)) {
        return MouseKeys(context);
    }
    const auto& args = context.args;
    const bool dump = args.size() == 1 && args[0] == "dump";
    const bool set = args.size() == 3 && args[0] == "set";
    const bool reset = !args.empty() && args.size() <= 2 && args[0] == "reset";
    if (!dump && !set && !reset) {
        return Usage(context);
    }
    KeyChange change;
    if (args.size() >= 2) {
        change.position = FindKeyPosition(args[1]);
        if (!change.position) {
            *context.err << "moskeralctl: unknown key '" << args[1]
                         << "': expected a key position 0-125 or a key name as `keys dump` "
                            "shows it\n";
            return kExitUsage;
        }
    }
    if (set && IsMacroAssignmentText(args[2])) {
        const ParsedMacroAssignment parsed = ParseMacroAssignment(args[2], KeyboardMacroNames());
        if (!parsed.Ok()) {
            *context.err << "moskeralctl: " << parsed.error << '\n';
            return kExitUsage;
        }
        change.function = parsed.function;
    } else if (set) {
        const ParsedKeyFunction parsed = ParseKeyFunctionText(args[2]);
        if (!parsed.Ok()) {
            *context.err << "moskeralctl: " << parsed.error << '\n';
            return kExitUsage;
        }
        if (!parsed.useDefault) {
            change.function = parsed.function;
        }
    }
    CtlKeyboard keyboard;
    if (const int status = OpenKeyboard(context, keyboard); status != kExitOk) {
        return status;
    }
    CtlKeyboardProfile profile;
    if (const int status = OpenKeyboardProfile(context, profile); status != kExitOk) {
        return status;
    }
    // The keyboard holds the selected profile's keys: reassigned ones are found by them.
    keyboard.controller.Maps().BuildKeyMaps(
        AssignmentsOf(profile.document.GetKeyList(), KeyboardMacroCount()));
    return dump ? Dump(context, keyboard) : Change(context, keyboard, profile, change);
}

CtlCommandRegistration reg("keys",
                           "dump|set KEY FUNCTION|reset [KEY]  the keyboard's key functions "
                           "(FUNCTION: ctrl+shift+f5, mouse:left, media:play, macro:NAME ...)",
                           Keys);

}  // namespace
