// moskeralctl lighting get|set: the keyboard's lighting as its settings record holds it; keys,
// palette and modes are in LightingKeysCommand.cpp.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "CtlKeyboard.h"
#include "CtlMouse.h"
#include "LightingCommands.h"
#include "devices/keyboard/KeyboardProfileLighting.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl lighting get\n"
    "       moskeralctl lighting set [--mode NAME|NUMBER] [--colour RRGGBB] [--colours 7|RRGGBB]\n"
    "                                [--brightness 0-4] [--speed 0-4] [--direction 0|1]\n"
    "       moskeralctl lighting keys set KEY=RRGGBB[,KEY=RRGGBB...] | --all RRGGBB | --off\n"
    "       moskeralctl lighting keys get\n"
    "       moskeralctl lighting palette list | add RRGGBB\n"
    "       moskeralctl lighting modes\n";

std::optional<int> Number(const std::string& text, int base, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

bool SameText(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// An effect the keyboard's effect list offers or a user effect, by number, by name or by the
// name the window shows; any other number would leave the keyboard in a mode it does not define.
std::optional<int> ModeOf(const BuiltInEffectList& modes,
                          const std::vector<std::string>& userEffects, const std::string& text) {
    const LightEffectItems items = KeyboardEffectItems(modes, userEffects);
    const auto offered = [&](size_t mode) {
        return mode < items.Count() && (items.IsUserEffect(static_cast<int>(mode)) ||
                                        (mode < modes.Size() && modes.Visible()[mode]));
    };
    if (const auto number = Number(text, 10, 0, 255)) {
        return offered(static_cast<size_t>(*number)) ? number : std::nullopt;
    }
    for (size_t mode = 0; mode < items.Count(); ++mode) {
        const int number = static_cast<int>(mode);
        const bool named = (mode < modes.Size() && text == modes.Names()[mode]) ||
                           SameText(text, EffectName(modes, userEffects, number)) ||
                           SameText(text, ModeDisplayName(modes, number));
        if (offered(mode) && named) {
            return number;
        }
    }
    return std::nullopt;
}

void PrintOfferedModes(std::ostream& out, const BuiltInEffectList& modes,
                       const std::vector<std::string>& userEffects) {
    const LightEffectItems items = KeyboardEffectItems(modes, userEffects);
    const char* separator = "effects: ";
    for (size_t mode = 0; mode < items.Count(); ++mode) {
        if (items.IsUserEffect(static_cast<int>(mode)) || modes.Visible()[mode]) {
            out << separator << mode << ' '
                << EffectName(modes, userEffects, static_cast<int>(mode));
            separator = ", ";
        }
    }
    out << '\n';
}

void Print(CtlContext& context, CtlKeyboard& keyboard,
           const std::vector<std::string>& userEffects) {
    const LightingState state = keyboard.lighting.Lighting();
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", state.red, state.green, state.blue);
    const std::string name = EffectName(keyboard.controller.ModeNumbers(), userEffects, state.mode);
    std::ostream& out = *context.out;
    if (context.json) {
        out << "{\n   \"brightness\" : " << int{state.brightness} << ",\n   \"colour\" : \""
            << colour << "\",\n   \"direction\" : " << int{state.direction}
            << ",\n   \"mode\" : " << int{state.mode} << ",\n   \"modename\" : \"" << name
            << "\",\n   \"multicolour\" : " << int{state.multiColour}
            << ",\n   \"speed\" : " << int{state.speed} << "\n}\n";
        return;
    }
    out << "mode: " << int{state.mode} << (name.empty() ? "" : " (" + name + ")") << '\n'
        << "colour: " << colour << '\n'
        << "brightness: " << int{state.brightness} << '\n'
        << "speed: " << int{state.speed} << '\n'
        << "direction: " << int{state.direction} << '\n'
        << "multi-colour: " << int{state.multiColour} << '\n';
}

// Applies the options to `state`; false (with the usage written) on a bad option.
bool ApplyOptions(CtlContext& context, const BuiltInEffectList& modes,
                  const std::vector<std::string>& userEffects, LightingState& state) {
    const auto& args = context.args;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            *context.err << "moskeralctl: " << args[i] << " needs a value\n" << kUsage;
            return false;
        }
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        std::optional<int> parsed;
        if (option == "--mode") {
            parsed = ModeOf(modes, userEffects, value);
            if (parsed) {
                state.mode = static_cast<uint8_t>(*parsed);
            }
        } else if (option == "--colour" || option == "--color" || option == "--colours") {
            // "--colours 7": the effect's own seven colours instead of one.
            if (option == "--colours" && value == "7") {
                state.multiColour = 1;
                continue;
            }
            if (const auto rgb = ParseRgb(value)) {
                parsed = static_cast<int>(*rgb);
                state.red = static_cast<uint8_t>(*rgb >> 16);
                state.green = static_cast<uint8_t>(*rgb >> 8);
                state.blue = static_cast<uint8_t>(*rgb);
                state.multiColour = 0;
            }
        } else if (option == "--brightness" || option == "--speed") {
            parsed = Number(value, 10, 0, KeyboardLayout::kMaxLevel);
            if (parsed) {
                (option == "--speed" ? state.speed : state.brightness) =
                    static_cast<uint8_t>(*parsed);
            }
        } else if (option == "--direction") {
            parsed = Number(value, 10, 0, 1);
            if (parsed) {
                state.direction = static_cast<uint8_t>(*parsed);
            }
        } else {
            *context.err << "moskeralctl: unknown option " << option << '\n' << kUsage;
            return false;
        }
        if (!parsed) {
            *context.err << "moskeralctl: bad value for " << option << ": " << value << '\n';
            if (option == "--mode") {
                PrintOfferedModes(*context.err, modes, userEffects);
            }
            *context.err << kUsage;
            return false;
        }
    }
    return true;
}

int Lighting(CtlContext& context) {
    if (IsMousePadFamily(context) || IsHeadsetFamily(context)) {
        return MousePadLighting(context);
    }
    if (!context.args.empty() && context.args[0] == "modes") {
        return LightingModes(context);
    }
    if (!context.args.empty() && context.args[0] == "palette") {
        return LightingPalette(context);
    }
    if (!context.args.empty() && context.args[0] == "keys") {
        return LightingKeys(context);
    }
    const std::vector<std::string> userEffects = KeyboardUserEffects();
    return RunSettingsRecordCommand(
        context, kUsage,
        [&context, &userEffects](CtlKeyboard& keyboard) {
            const BuiltInEffectList& modes = keyboard.controller.ModeNumbers();
            LightingState state = keyboard.lighting.Lighting();
            if (!ApplyOptions(context, modes, userEffects, state)) {
                return false;
            }
            keyboard.lighting.ApplyLighting(state);
            // The profile keeps the lighting too, as the window's changes do: the keyboard
            // holds only the effect-list mode, which user effect it plays is the profile's.
            CtlKeyboardProfile profile;
            if (OpenKeyboardProfile(context, profile) != kExitOk) {
                return false;
            }
            profile.document.SetLightInfo(ToLightInfo(state, profile.document.GetLightInfo()));
            if (!profile.document.Save()) {
                *context.err << "moskeralctl: the profile could not be saved\n";
                return false;
            }
            return true;
        },
        [&context, &userEffects](CtlKeyboard& keyboard) { Print(context, keyboard, userEffects); });
}

CtlCommandRegistration reg("lighting",
                           "get|set [--mode NAME|NUMBER] [--colour RRGGBB] [--colours 7|RRGGBB] "
                           "[--brightness 0-4] [--speed 0-4] [--direction 0|1] | keys set "
                           "KEY=RRGGBB[,...]|--all RRGGBB|--off | keys get | palette list|add "
                           "RRGGBB | modes  the keyboard's lighting and per-key colours",
                           Lighting);

}  // namespace
