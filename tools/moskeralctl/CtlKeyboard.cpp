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
    RefreshKeyboardSettings(keyboard);
    return kExitOk;
}

void RefreshKeyboardSettings(CtlKeyboard& keyboard) {
    keyboard.controller.ReadSettings();
    KeyboardSystemStages stages = keyboard.controller.SystemStages();
    stages.PollingRate = keyboard.controller.Settings().Record()[KeyboardLayout::kPollingRate];
    keyboard.controller.SetSystemStages(stages);
}

std::string ModeName(const BuiltInEffectList& modes, int mode) {
    if (mode < 0 || static_cast<size_t>(mode) >= modes.Names().size()) {
        return {};
    }
    const std::string& name = modes.Names()[static_cast<size_t>(mode)];
    return name.rfind(kModePrefix, 0) == 0 ? name.substr(kModePrefix.size()) : name;
}
