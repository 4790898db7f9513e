// moskeralctl --family mouse keys: what each of the mouse's buttons does, and changing it. A
// change goes into the mouse's selected profile and is then sent as the key table, as the window
// does it; the primary click cannot be taken from its last button.

#include <json/value.h>

#include <ostream>

#include "CtlDeviceChannel.h"
#include "CtlMouse.h"
#include "devices/keyboard/KeyboardKeyUpload.h"
#include "devices/mouse/MouseButtonKeys.h"
#include "keys/KeyFunctionText.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/ProfileListStore.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl --family mouse keys dump\n"
    "       moskeralctl --family mouse keys set BUTTON FUNCTION\n"
    "BUTTON: a button number 0-10 or its name as `keys dump` shows it (mouse_key_left ...)\n";

// The button named or numbered by `text`.
std::optional<size_t> FindButton(const std::string& text) {
    if (const auto number = CtlNumber(text, 0, MouseButtonMap::kButtonCount - 1)) {
        return static_cast<size_t>(*number);
    }
    const auto& buttons = MouseButtonMap::Buttons();
    for (size_t button = 0; button < buttons.size(); ++button) {
        if (text == buttons[button].name) {
            return button;
        }
    }
    return std::nullopt;
}

int Dump(CtlContext& context, const MouseController& controller) {
    std::ostream& out = *context.out;
    Json::Value rows(Json::arrayValue);
    if (!context.json) {
        out << "button name position function bytes\n";
    }
    for (const KeyListEntry& entry : MouseButtonsOnDevice(controller)) {
        const auto position = controller.Buttons().PositionOf(entry.keyIndex);
        const char* name = MouseButtonMap::Buttons()[entry.keyIndex].name;
        if (context.json) {
            Json::Value row;
            row["button"] = entry.keyIndex;
            row["name"] = name;
            row["position"] = position ? Json::Value(*position) : Json::Value();
            row["text"] = KeyFunctionText(entry.assignment);
            row["raw"] = KeyFunctionBytes(entry.assignment);
            rows.append(row);
            continue;
        }
        out << entry.keyIndex << ' ' << name << ' '
            << (position ? std::to_string(*position) : std::string("-")) << ' '
            << KeyFunctionText(entry.assignment) << ' ' << KeyFunctionBytes(entry.assignment)
            << '\n';
    }
    if (context.json) {
        out << JsonFile::StyledText(rows);
    }
    return kExitOk;
}

int OpenMouseProfile(CtlContext& context, CProfileListStore& list, CMouseProfiledata& profile) {
    const auto folder = DataFolders::DeviceDataFolder("mouse");
    const auto defaults = DataFolders::DefaultProfileFile("mouse");
    list.SetPaths(folder, defaults);
    if (list.InitProfileList() != ProfileListResult::Ok) {
        *context.err << "moskeralctl: the mouse's profile list cannot be read or made\n";
        return kExitDeviceError;
    }
    const auto path = list.GetProfilePathAt(list.GetSelectedIndex());
    profile.SetDefaultProfilePath(defaults);
    profile.SetProfilePath(path);
    profile.SetLightLibraryPath(folder / "tevro_light.config");
    if (profile.LoadSection(path).isNull()) {
        *context.err << "moskeralctl: cannot read the mouse profile " << path.string() << '\n';
        return kExitDeviceError;
    }
    return kExitOk;
}

int Set(CtlContext& context, MouseController& controller, size_t button,
        const ParsedKeyFunction& parsed) {
    CProfileListStore list;
    CMouseProfiledata profile;
    if (const int status = OpenMouseProfile(context, list, profile); status != kExitOk) {
        return status;
    }
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    if (keys.empty()) {
        keys = MouseButtonsOnDevice(controller);
    }
    KeyFunction function = parsed.function;
    if (parsed.useDefault) {
        function = MouseButtonMap::Buttons()[button].factoryCode;
    }
    switch (SetMouseButton(keys, button, function)) {
        case MouseButtonChange::kLastPrimaryClick:
            *context.err << "moskeralctl: the last left mouse button cannot be reassigned\n";
            return kExitUsage;
        case MouseButtonChange::kUnknownButton:
            *context.err << "moskeralctl: the profile has no button " << button << '\n';
            return kExitDeviceError;
        case MouseButtonChange::kDone:
            break;
    }
    profile.SetKeyList(keys);
    if (!profile.Save()) {
        *context.err << "moskeralctl: the mouse profile cannot be written\n";
        return kExitDeviceError;
    }
    const size_t macros = ReadMacroCount(DataFolders::DeviceDataFolder("mouse") / "macro.config");
    if (const int result = controller.UploadButtons(keys, macros).result;
        result != kCommandSuccess) {
        return ReportDeviceError(context, "WriteKeyTable", result);
    }
    *context.out << button << ' ' << MouseButtonMap::Buttons()[button].name << ' '
                 << KeyFunctionText(function) << '\n';
    return kExitOk;
}

}  // namespace

int MouseKeys(CtlContext& context) {
    const auto& args = context.args;
    const bool dump = args.size() == 1 && args[0] == "dump";
    const bool set = args.size() == 3 && args[0] == "set";
    if (!dump && !set) {
        *context.err << kUsage << "FUNCTION: " << kKeyFunctionGrammar << '\n';
        return kExitUsage;
    }
    std::optional<size_t> button;
    ParsedKeyFunction parsed;
    if (set) {
        button = FindButton(args[1]);
        if (!button) {
            *context.err << "moskeralctl: unknown button '" << args[1] << "'\n" << kUsage;
            return kExitUsage;
        }
        parsed = ParseKeyFunctionText(args[2]);
        if (!parsed.Ok()) {
            *context.err << "moskeralctl: " << parsed.error << '\n';
            return kExitUsage;
        }
    }
    CtlMouse mouse;
    if (const int status = OpenMouse(context, mouse); status != kExitOk) {
        return status;
    }
    return dump ? Dump(context, *mouse.controller)
                : Set(context, *mouse.controller, *button, parsed);
}
