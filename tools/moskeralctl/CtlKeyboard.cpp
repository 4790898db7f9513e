#include "CtlKeyboard.h"

#include <ostream>

#include "CtlDeviceChannel.h"
#include "devices/keyboard/KeyboardKeyUpload.h"
#include "devices/keyboard/KeyboardMacroUpload.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "lighting/LightingModes.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

constexpr std::string_view kModePrefix = "light_mode_";
constexpr size_t kKeyboardFamily = 0;  // the keyboard's element of the light library

}  // namespace

int OpenKeyboard(CtlContext& context, CtlKeyboard& keyboard) {
    if (context.family != "keyboard") {
        *context.err << "moskeralctl: this command works on the keyboard only\n";
        return kExitUsage;
    }
    if (const int status = OpenDeviceChannel(context, keyboard.channel); status != kExitOk) {
        return status;
    }
    if (!keyboard.channel.QueryLink()) {
        return ReportDeviceError(context, "QueryLink", kCommandNotLinked);
    }
    keyboard.controller.LoadModeNumbers(DataFolders::DefaultDataFolder() / "default_light.json");
    if (const int result = keyboard.controller.ReadKeyTables(); result != kCommandSuccess) {
        return ReportDeviceError(context, "ReadKeyTables", result);
    }
    if (!RefreshKeyboardSettings(keyboard)) {
        return ReportDeviceError(context, "ReadConfig", kCommandNoAnswer);
    }
    return kExitOk;
}

bool RefreshKeyboardSettings(CtlKeyboard& keyboard) {
    keyboard.controller.ReadSettings();
    return keyboard.controller.LastReadSucceeded();
}

int RunSettingsRecordCommand(CtlContext& context, const char* usage,
                             const std::function<bool(CtlKeyboard&)>& applyOptions,
                             const std::function<void(CtlKeyboard&)>& print) {
    const auto& args = context.args;
    const bool get = args.size() == 1 && args[0] == "get";
    const bool set = !args.empty() && args[0] == "set";
    if (!get && !set) {
        *context.err << usage;
        return kExitUsage;
    }
    CtlKeyboard keyboard;
    if (const int status = OpenKeyboard(context, keyboard); status != kExitOk) {
        return status;
    }
    if (set) {
        if (!applyOptions(keyboard)) {
            return kExitUsage;
        }
        if (const int result = keyboard.controller.WriteSystemSettings();
            result != kCommandSuccess) {
            return ReportDeviceError(context, "WriteSystemSettings", result);
        }
        RefreshKeyboardSettings(keyboard);
    }
    print(keyboard);
    return kExitOk;
}

std::string ModeName(const BuiltInEffectList& modes, int mode) {
    if (mode < 0 || static_cast<size_t>(mode) >= modes.Names().size()) {
        return {};
    }
    const std::string& name = modes.Names()[static_cast<size_t>(mode)];
    return name.rfind(kModePrefix, 0) == 0 ? name.substr(kModePrefix.size()) : name;
}

std::vector<std::string> KeyboardUserEffects() {
    return UserEffectNames(
               JsonFile::ReadJson(DataFolders::DeviceDataFolder("keyboard") / "tevro_light.config"),
               kKeyboardFamily)
        .value_or(std::vector<std::string>{});
}

LightEffectItems KeyboardEffectItems(const BuiltInEffectList& modes,
                                     const std::vector<std::string>& userEffects) {
    return LightEffectItems(modes.Size(), userEffects.size(), KeyboardMode::kEffectList);
}

std::string EffectName(const BuiltInEffectList& modes, const std::vector<std::string>& userEffects,
                       int number) {
    if (!KeyboardEffectItems(modes, userEffects).IsUserEffect(number)) {
        return ModeName(modes, number);
    }
    const size_t user = static_cast<size_t>(number) - modes.Size();
    return user < userEffects.size() ? userEffects[user] : std::string();
}

int OpenKeyboardProfile(CtlContext& context, CtlKeyboardProfile& profile, const std::string& name) {
    const auto folder = DataFolders::DeviceDataFolder("keyboard");
    const auto defaults = DataFolders::DefaultProfileFile("keyboard");
    profile.list.SetPaths(folder, defaults);
    if (const ProfileListResult init = profile.list.InitProfileList();
        init != ProfileListResult::Ok) {
        *context.err << "moskeralctl: the keyboard's profile list: " << ProfileListResultText(init)
                     << '\n';
        return kExitDeviceError;
    }
    if (!name.empty()) {
        const int index = profile.list.FindProfile(name);
        if (index < 0) {
            *context.err << "moskeralctl: no keyboard profile named '" << name << "'\n";
            return kExitUsage;
        }
        if (const ProfileListResult selected = profile.list.SelectProfile(index);
            selected != ProfileListResult::Ok) {
            *context.err << "moskeralctl: selecting '" << name
                         << "': " << ProfileListResultText(selected) << '\n';
            return kExitDeviceError;
        }
    }
    const auto path = profile.list.GetProfilePathAt(profile.list.GetSelectedIndex());
    profile.document.SetDefaultProfilePath(defaults);
    profile.document.SetProfilePath(path);
    profile.document.SetLightLibraryPath(folder / "tevro_light.config");
    if (profile.document.LoadSection(path).isNull()) {
        *context.err << "moskeralctl: cannot read the keyboard profile " << path.string() << '\n';
        return kExitDeviceError;
    }
    return kExitOk;
}

size_t KeyboardMacroCount() {
    return ReadMacroCount(DataFolders::DeviceDataFolder("keyboard") / "macro.config");
}

std::function<int()> KeyboardMacroUpload(CtlKeyboard& keyboard, CKeyboardProfiledata& profile) {
    return [&keyboard, &profile] {
        const MacroLibrary library(DataFolders::DeviceDataFolder("keyboard"));
        const std::vector<uint8_t> order = ListKeyboardMacros(
            keyboard.controller.Maps(), profile.GetKeyList(), library.Macros().size());
        return UploadMacros(keyboard.channel, library, order).result;
    };
}

int ReportKeyboardFlow(CtlContext& context, const KeyboardFlowResult& result) {
    switch (result.failedStep) {
        case KeyboardFlowStep::kDone:
            return kExitOk;
        case KeyboardFlowStep::kLoad:
            *context.err << "moskeralctl: the profile could not be loaded\n";
            return kExitDeviceError;
        case KeyboardFlowStep::kSettings:
            return ReportDeviceError(context, "WriteSystemSettings", result.result);
        case KeyboardFlowStep::kMacros:
            if (result.result == kMacroUploadTransferFailed) {
                *context.err << "moskeralctl: the keyboard did not take the macros; the key "
                                "table was not sent\n";
                return kExitDeviceError;
            }
            *context.err << "moskeralctl: the macros are " << result.result
                         << " too large for the keyboard; the key table was not sent\n";
            return kExitDeviceError;
        case KeyboardFlowStep::kKeyTable:
            return ReportDeviceError(context, "UploadKeyTable", result.result);
        case KeyboardFlowStep::kSave:
            *context.err << "moskeralctl: the profile could not be saved\n";
            return kExitDeviceError;
    }
    return kExitDeviceError;
}

int SelectAndApplyKeyboardProfile(CtlContext& context, const std::string& name) {
    CtlKeyboard keyboard;
    if (const int status = OpenKeyboard(context, keyboard); status != kExitOk) {
        return status;
    }
    {
        // The keyboard holds the keys of the profile selected so far.
        CtlKeyboardProfile previous;
        if (const int status = OpenKeyboardProfile(context, previous); status != kExitOk) {
            return status;
        }
        keyboard.controller.Maps().BuildKeyMaps(
            AssignmentsOf(previous.document.GetKeyList(), KeyboardMacroCount()));
    }
    CtlKeyboardProfile profile;
    if (const int status = OpenKeyboardProfile(context, profile, name); status != kExitOk) {
        return status;
    }
    KeyboardFlowHooks hooks;
    hooks.loadProfile = [&keyboard, &profile] {
        keyboard.lighting.ApplyLighting(
            FromLightInfo(profile.document.GetLightInfo(), keyboard.lighting.Lighting()));
        return true;
    };
    hooks.uploadMacros = KeyboardMacroUpload(keyboard, profile.document);
    const KeyboardFlowResult applied =
        ApplyProfileToKeyboard(keyboard.controller, profile.document, KeyboardMacroCount(), hooks);
    if (const int status = ReportKeyboardFlow(context, applied); status != kExitOk) {
        return status;
    }
    const auto entries = profile.list.Entries();
    const auto selected = static_cast<size_t>(profile.list.GetSelectedIndex());
    *context.out << "profile '" << (selected < entries.size() ? entries[selected].name : name)
                 << "' applied to the keyboard\n";
    return kExitOk;
}
