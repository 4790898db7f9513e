// moskeralctl settings get|set: the keyboard's system settings: polling rate, Win-key lock, 6-key
// mode and W flag in its settings record; key repeat rate and delay in the selected profile only,
// as the keyboard has no place for them.

#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "CtlKeyboard.h"
#include "CtlMouse.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl settings get\n"
    "       moskeralctl settings set [--polling 0-3] [--winlock 0|1] [--sixkey 0|1] [--wflag 0|1]\n"
    "                                [--repeat-rate 0-31] [--repeat-delay 0-3]\n";

struct Option {
    std::string_view name;
    uint16_t KeyboardSystemStages::*field;
    uint16_t high;
};

constexpr Option kOptions[] = {
    {"--polling", &KeyboardSystemStages::PollingRate, 3},
    {"--winlock", &KeyboardSystemStages::WinFlag, 1},
    {"--sixkey", &KeyboardSystemStages::Key6Flag, 1},
    {"--wflag", &KeyboardSystemStages::WFlag, 1},
    {"--repeat-rate", &KeyboardSystemStages::Repeat, 31},
    {"--repeat-delay", &KeyboardSystemStages::RepeatDelay, 3},
};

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
            << ",\n   \"repeat_delay\" : " << stages.RepeatDelay
            << ",\n   \"repeat_rate\" : " << stages.Repeat
            << ",\n   \"sixkey\" : " << stages.Key6Flag << ",\n   \"wflag\" : " << stages.WFlag
            << ",\n   \"winlock\" : " << stages.WinFlag << "\n}\n";
        return;
    }
    out << "polling rate option: " << stages.PollingRate << '\n'
        << "Win-key lock: " << stages.WinFlag << '\n'
        << "6-key mode: " << stages.Key6Flag << '\n'
        << "W flag: " << stages.WFlag << '\n'
        << "repeat rate: " << stages.Repeat << '\n'
        << "repeat delay option: " << stages.RepeatDelay << " (" << (stages.RepeatDelay + 1) * 250
        << " ms)\n";
}

bool ApplyOptions(CtlContext& context, KeyboardSystemStages& stages) {
    const auto& args = context.args;
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            *context.err << "moskeralctl: " << option << " needs a value\n" << kUsage;
            return false;
        }
        const Option* known = nullptr;
        for (const Option& candidate : kOptions) {
            if (candidate.name == option) {
                known = &candidate;
            }
        }
        if (known == nullptr) {
            *context.err << "moskeralctl: unknown option " << option << '\n' << kUsage;
            return false;
        }
        const auto value = Number(args[i + 1], known->high);
        if (!value) {
            *context.err << "moskeralctl: bad value for " << option << ": " << args[i + 1] << '\n'
                         << kUsage;
            return false;
        }
        stages.*known->field = *value;
    }
    return true;
}

// The keyboard's flags and polling rate with the profile's repeat settings.
KeyboardSystemStages Combined(CtlKeyboard& keyboard, CtlKeyboardProfile& profile) {
    KeyboardSystemStages stages = keyboard.controller.SystemStages();
    const KeyboardSystemStages stored = profile.document.GetSystemStages();
    stages.Repeat = stored.Repeat;
    stages.RepeatDelay = stored.RepeatDelay;
    return stages;
}

int Settings(CtlContext& context) {
    if (IsMouseFamily(context)) {
        return MouseSettings(context);
    }
    CtlKeyboardProfile profile;
    bool changed = false;
    return RunSettingsRecordCommand(
        context, kUsage,
        [&](CtlKeyboard& keyboard) {
            if (OpenKeyboardProfile(context, profile) != kExitOk) {
                return false;
            }
            KeyboardSystemStages stages = Combined(keyboard, profile);
            if (!ApplyOptions(context, stages)) {
                return false;
            }
            keyboard.controller.SetSystemStages(stages);
            changed = true;
            return true;
        },
        [&](CtlKeyboard& keyboard) {
            if (!changed) {
                // Without a readable profile the repeat settings show as 0; the reason is given.
                OpenKeyboardProfile(context, profile);
            }
            // After a write the keyboard's stages hold the repeat settings asked for.
            const KeyboardSystemStages stages =
                changed ? keyboard.controller.SystemStages() : Combined(keyboard, profile);
            if (changed) {
                // Written to the keyboard: the profile now agrees with it.
                profile.document.SetSystemStages(stages);
                profile.document.Save();
            }
            Print(context, stages);
        });
}

CtlCommandRegistration reg("settings",
                           "get|set [--polling 0-3] [--winlock 0|1] [--sixkey 0|1] [--wflag 0|1] "
                           "[--repeat-rate 0-31] [--repeat-delay 0-3]  the keyboard's system "
                           "settings",
                           Settings);

}  // namespace
