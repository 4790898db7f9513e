#include "CtlKeyboard.h"

#include <ostream>

#include "CtlDeviceChannel.h"
#include "platform/DataFolders.h"

namespace {

constexpr std::string_view kModePrefix = "light_mode_";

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
