// moskeralctl settings get|set: the keyboard's system settings (polling rate, Win-key lock,
// 6-key mode) in its settings record.

#include <charconv>
#include <optional>
#include <ostream>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "CtlKeyboard.h"
#include "CtlMouse.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl settings get\n"
    "       moskeralctl settings set [--polling 0-3] [--winlock 0|1] [--sixkey 0|1]\n";

constexpr uint16_t kMaxPolling = 3;

std::optional<uint16_t> Number(const std::string& text, uint16_t high) {
    uint16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > high) {
        return std::nullopt;
    }
    return value;
}

void Print(CtlContext& context, const KeyboardSystemStages& stages) {
    std::ostream& out = *context.out;
    if (context.json) {
        out << "{\n   \"polling\" : " << stages.PollingRate
            << ",\n   \"sixkey\" : " << stages.Key6Flag << ",\n   \"wflag\" : " << stages.WFlag
            << ",\n   \"winlock\" : " << stages.WinFlag << "\n}\n";
        return;
    }
    out << "polling rate option: " << stages.PollingRate << '\n'
        << "Win-key lock: " << stages.WinFlag << '\n'
        << "6-key mode: " << stages.Key6Flag << '\n'
        << "W flag: " << stages.WFlag << '\n';
}

bool ApplyOptions(CtlContext& context, KeyboardSystemStages& stages) {
    const auto& args = context.args;
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            *context.err << "moskeralctl: " << option << " needs a value\n" << kUsage;
            return false;
        }
        uint16_t* target = option == "--polling"   ? &stages.PollingRate
                           : option == "--winlock" ? &stages.WinFlag
                           : option == "--sixkey"  ? &stages.Key6Flag
                                                   : nullptr;
        if (target == nullptr) {
            *context.err << "moskeralctl: unknown option " << option << '\n' << kUsage;
            return false;
        }
        const auto value = Number(args[i + 1], option == "--polling" ? kMaxPolling : 1);
        if (!value) {
            *context.err << "moskeralctl: bad value for " << option << ": " << args[i + 1] << '\n'
                         << kUsage;
            return false;
        }
        *target = *value;
    }
    return true;
}

int Settings(CtlContext& context) {
    if (IsMouseFamily(context)) {
        return MouseSettings(context);
    }
    return RunSettingsRecordCommand(
        context, kUsage,
        [&context](CtlKeyboard& keyboard) {
            KeyboardSystemStages stages = keyboard.controller.SystemStages();
            if (!ApplyOptions(context, stages)) {
                return false;
            }
            keyboard.controller.SetSystemStages(stages);
            return true;
        },
        [&context](CtlKeyboard& keyboard) { Print(context, keyboard.controller.SystemStages()); });
}

CtlCommandRegistration reg("settings",
                           "get|set [--polling 0-3] [--winlock 0|1] [--sixkey 0|1]  the "
                           "keyboard's system settings",
                           Settings);

}  // namespace
