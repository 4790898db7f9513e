#include "CtlMouse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ostream>

#include "CtlDeviceChannel.h"
#include "hid/UsbDeviceTables.h"
#include "lighting/BuiltInEffectList.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The device codes of the family's effect list in the default lighting file; empty (effect
// numbers then stay 0 on the device) when the file cannot be read.
std::vector<uint8_t> EffectCodes(int family) {
    BuiltInEffectList effects;
    const Json::Value root =
        JsonFile::ReadJson(DataFolders::DefaultDataFolder() / "default_light.json");
    if (!effects.Load(root, DeviceOptionTable()[static_cast<size_t>(family)].familyType)) {
        return {};
    }
    return effects.Codes();
}

}  // namespace

bool IsMouseFamily(const CtlContext& context) {
    return Lower(context.family) == "mouse";
}

bool IsMousePadFamily(const CtlContext& context) {
    return Lower(context.family) == "mousepad";
}

bool IsHeadsetFamily(const CtlContext& context) {
    return Lower(context.family) == "hd" || Lower(context.family) == "headset";
}

int OpenMouse(CtlContext& context, CtlMouse& mouse) {
    if (const int status = OpenDeviceChannel(context, mouse.channel); status != kExitOk) {
        return status;
    }
    mouse.controller.emplace(mouse.channel, EffectCodes(kFamilyMouse));
    if (const int result = mouse.controller->FirstRead(); result != kCommandSuccess) {
        return ReportDeviceError(context, "first read", result);
    }
    if (const int result = mouse.controller->ReadConfig(); result != kCommandSuccess) {
        return ReportDeviceError(context, "ReadConfig", result);
    }
    mouse.controller->AdoptDeviceSettings();
    return kExitOk;
}

int OpenMousePad(CtlContext& context, CtlMousePad& pad) {
    if (const int status = OpenDeviceChannel(context, pad.channel); status != kExitOk) {
        return status;
    }
    pad.controller.emplace(
        pad.channel, EffectCodes(IsHeadsetFamily(context) ? kFamilyHeadset : kFamilyMousePad));
    if (const int result = pad.controller->ReadConfig(); result != kCommandSuccess) {
        return ReportDeviceError(context, "ReadConfig", result);
    }
    return kExitOk;
}

bool ParseNamedOptions(CtlContext& context, const char* usage,
                       std::initializer_list<const char*> known,
                       std::map<std::string, std::string>& options) {
    const auto& args = context.args;
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (std::none_of(known.begin(), known.end(),
                         [&](const char* candidate) { return name == candidate; })) {
            *context.err << "moskeralctl: unknown option " << name << '\n' << usage;
            return false;
        }
        if (i + 1 >= args.size()) {
            *context.err << "moskeralctl: " << name << " needs a value\n" << usage;
            return false;
        }
        options[name] = args[i + 1];
    }
    return true;
}

std::optional<int> CtlNumber(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

int MouseInfo(CtlContext& context) {
    if (!context.args.empty()) {
        *context.err << "usage: moskeralctl --family mouse info\n";
        return kExitUsage;
    }
    CtlMouse mouse;
    if (const int status = OpenMouse(context, mouse); status != kExitOk) {
        return status;
    }
    const MouseController& controller = *mouse.controller;
    const MouseDpiRange& range = controller.DpiRange();
    const auto& info = controller.DeviceInfo();
    const char* link = mouse.channel.IsWireless() ? "receiver" : "cable";
    char sensor[8];
    std::snprintf(sensor, sizeof sensor, "%04x", range.sensorCode);
    std::ostream& out = *context.out;
    if (context.json) {
        out << "{\n   \"buttons\" : {";
        const char* separator = "\n";
        for (size_t button = 0; button < MouseButtonMap::kButtonCount; ++button) {
            if (const auto position = controller.Buttons().PositionOf(button)) {
                out << separator << "      \"" << MouseButtonMap::Buttons()[button].name
                    << "\" : " << int{*position};
                separator = ",\n";
            }
        }
        out << "\n   },\n   \"deviceinfo\" : \"" << HexBytes(info.data(), info.size())
            << "\",\n   \"dpimax\" : " << SliderToResolution(range, range.sliderMax)
            << ",\n   \"dpimin\" : " << range.minimum << ",\n   \"dpistep\" : " << int{range.step}
            << ",\n   \"link\" : \"" << link << "\",\n   \"sensor\" : \"" << sensor
            << "\",\n   \"slot\" : " << int{controller.DeviceSlot()} << "\n}\n";
        return kExitOk;
    }
    out << "device information: " << HexBytes(info.data(), info.size()) << '\n'
        << "link: " << link << '\n'
        << "sensor: " << sensor << '\n'
        << "resolution: " << range.minimum << " to " << SliderToResolution(range, range.sliderMax)
        << " in " << range.sliderMax << " steps of " << int{range.step} << '\n'
        << "profile slot: " << int{controller.DeviceSlot()} << '\n';
    for (size_t button = 0; button < MouseButtonMap::kButtonCount; ++button) {
        const auto position = controller.Buttons().PositionOf(button);
        out << "button " << button << " (" << MouseButtonMap::Buttons()[button].name << "): "
            << (position ? "key position " + std::to_string(*position) : std::string("absent"))
            << '\n';
    }
    return kExitOk;
}

int MouseSettings(CtlContext& context) {
    constexpr const char* kUsage =
        "usage: moskeralctl --family mouse settings get\n"
        "       moskeralctl --family mouse settings set --report-rate 0-4\n";
    const auto& args = context.args;
    const bool set = !args.empty() && args[0] == "set";
    if (args.empty() || (!set && (args[0] != "get" || args.size() != 1))) {
        *context.err << kUsage;
        return kExitUsage;
    }
    std::map<std::string, std::string> options;
    if (!ParseNamedOptions(context, kUsage, {"--report-rate"}, options)) {
        return kExitUsage;
    }
    std::optional<int> rate;
    if (set) {
        rate = options.count("--report-rate") ? CtlNumber(options["--report-rate"], 0, 4)
                                              : std::nullopt;
        if (!rate) {
            *context.err << "moskeralctl: settings set needs --report-rate 0-4\n" << kUsage;
            return kExitUsage;
        }
    }
    CtlMouse mouse;
    if (const int status = OpenMouse(context, mouse); status != kExitOk) {
        return status;
    }
    MouseController& controller = *mouse.controller;
    if (rate) {
        controller.SelectReportRate(*rate);
        if (const int result = controller.WriteConfig(); result != kCommandSuccess) {
            return ReportDeviceError(context, "WriteConfig", result);
        }
        if (const int result = controller.ReadConfig(); result != kCommandSuccess) {
            return ReportDeviceError(context, "ReadConfig", result);
        }
        controller.AdoptDeviceSettings();
    }
    if (context.json) {
        *context.out << "{\n   \"reportrate\" : " << int{controller.ReportRate()} << "\n}\n";
    } else {
        *context.out << "report-rate step: " << int{controller.ReportRate()} << '\n';
    }
    return kExitOk;
}

int MousePadLighting(CtlContext& context) {
    constexpr const char* kUsage =
        "usage: moskeralctl --family MousePad|HD lighting get\n"
        "       moskeralctl --family MousePad|HD lighting set [--effect N] [--colour RRGGBB]\n"
        "                                  [--brightness 0-4] [--speed 0-4] [--multicolour 0|1]\n";
    const auto& args = context.args;
    const bool set = !args.empty() && args[0] == "set";
    if (args.empty() || (!set && (args[0] != "get" || args.size() != 1))) {
        *context.err << kUsage;
        return kExitUsage;
    }
    std::map<std::string, std::string> options;
    if (!ParseNamedOptions(context, kUsage,
                           {"--effect", "--colour", "--brightness", "--speed", "--multicolour"},
                           options)) {
        return kExitUsage;
    }
    if (set && options.empty()) {
        *context.err << "moskeralctl: lighting set needs an option\n" << kUsage;
        return kExitUsage;
    }
    CtlMousePad pad;
    if (const int status = OpenMousePad(context, pad); status != kExitOk) {
        return status;
    }
    MousePadController& controller = *pad.controller;
    if (set) {
        LightInfo light = controller.Light();
        struct Field {
            const char* name;
            uint8_t LightInfo::*member;
            int high;
        };
        for (const Field& field :
             {Field{"--effect", &LightInfo::SelectItem, 255},
              Field{"--brightness", &LightInfo::Light, 4}, Field{"--speed", &LightInfo::Speed, 4},
              Field{"--multicolour", &LightInfo::MultiColor, 1}}) {
            if (!options.count(field.name)) {
                continue;
            }
            const auto value = CtlNumber(options[field.name], 0, field.high);
            if (!value) {
                *context.err << "moskeralctl: bad value for " << field.name << ": "
                             << options[field.name] << '\n'
                             << kUsage;
                return kExitUsage;
            }
            light.*field.member = static_cast<uint8_t>(*value);
        }
        if (options.count("--colour")) {
            const std::string& text = options["--colour"];
            unsigned colour = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), colour, 16);
            if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) {
                *context.err << "moskeralctl: bad value for --colour: " << text << '\n' << kUsage;
                return kExitUsage;
            }
            light.Red = static_cast<uint8_t>(colour >> 16);
            light.Green = static_cast<uint8_t>(colour >> 8);
            light.Blue = static_cast<uint8_t>(colour);
        }
        controller.ApplyLight(light);
        if (const int result = controller.WriteConfig(controller.DeviceSlot());
            result != kCommandSuccess) {
            return ReportDeviceError(context, "WriteConfig", result);
        }
        if (const int result = controller.ReadConfig(); result != kCommandSuccess) {
            return ReportDeviceError(context, "ReadConfig", result);
        }
    }
    const LightInfo light = controller.Light();
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", light.Red, light.Green, light.Blue);
    std::ostream& out = *context.out;
    if (context.json) {
        out << "{\n   \"brightness\" : " << int{light.Light} << ",\n   \"colour\" : \"" << colour
            << "\",\n   \"effect\" : " << int{light.SelectItem}
            << ",\n   \"multicolour\" : " << int{light.MultiColor}
            << ",\n   \"speed\" : " << int{light.Speed} << "\n}\n";
    } else {
        out << "effect: " << int{light.SelectItem} << '\n'
            << "colour: " << colour << '\n'
            << "brightness: " << int{light.Light} << '\n'
            << "speed: " << int{light.Speed} << '\n'
            << "multi-colour: " << int{light.MultiColor} << '\n';
    }
    return kExitOk;
}
