// moskeralctl --family HD eq|mic|monitor|voice: the headset's audio settings, as the window
// applies them: through the audio back end, kept in the headset's active profile.

#include <json/value.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "CtlCommand.h"
#include "CtlMouse.h"
#include "devices/headset/HeadsetSettings.h"
#include "devices/headset/SimulatedHeadsetAudio.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "profiles/ProfileListStore.h"

namespace {

constexpr const char* kFamily = "HD";

struct CtlHeadset {
    HeadsetAudio audio;
    CRi6533Profiledata profile;
    std::optional<HeadsetSettings> settings;
};

int OpenHeadset(CtlContext& context, CtlHeadset& headset) {
    if (!IsHeadsetFamily(context)) {
        *context.err << "moskeralctl: the audio commands are the headset's: use --family HD\n";
        return kExitUsage;
    }
    SimulatedHeadsetAudio::UseWhenSimulated();
    if (!headset.audio.Initialise()) {
        *context.err << "moskeralctl: no headset audio device found\n";
        return kExitNoDevice;
    }
    CProfileListStore store;
    const std::filesystem::path folder = DataFolders::DeviceDataFolder(kFamily);
    const std::filesystem::path defaults = DataFolders::DefaultProfileFile(kFamily);
    store.SetPaths(folder, defaults);
    if (store.InitProfileList() != ProfileListResult::Ok || store.GetCurrentProfileId().empty()) {
        *context.err << "moskeralctl: the headset's profile list in " << folder.string()
                     << " cannot be used\n";
        return kExitDeviceError;
    }
    const std::filesystem::path path = folder / (store.GetCurrentProfileId() + ".Json");
    headset.profile.SetDefaultProfilePath(defaults);
    headset.profile.SetProfilePath(path);
    if (!headset.profile.LoadSection(path).isObject()) {
        *context.err << "moskeralctl: the headset's profile " << path.string()
                     << " cannot be read\n";
        return kExitDeviceError;
    }
    headset.settings.emplace(headset.audio, headset.profile);
    headset.settings->LoadProfile();
    return kExitOk;
}

int Usage(CtlContext& context, const char* usage, const std::string& problem = {}) {
    if (!problem.empty()) {
        *context.err << "moskeralctl: " << problem << '\n';
    }
    *context.err << usage;
    return kExitUsage;
}

int Unsupported(CtlContext& context, const char* feature) {
    *context.err << "moskeralctl: this headset's audio back end cannot change the " << feature
                 << '\n';
    return kExitDeviceError;
}

std::optional<HeadsetAudio::Bands> ParseBands(const std::string& text) {
    HeadsetAudio::Bands bands{};
    std::stringstream stream(text);
    size_t count = 0;
    for (std::string item; std::getline(stream, item, ',');) {
        const auto value = CtlNumber(item, HeadsetEq::kBandMin, HeadsetEq::kBandMax);
        if (!value || count == bands.size()) {
            return std::nullopt;
        }
        bands[count++] = *value;
    }
    if (count != bands.size() || (!text.empty() && text.back() == ',')) {
        return std::nullopt;
    }
    return bands;
}

std::string BandText(const HeadsetAudio::Bands& bands) {
    std::string text;
    for (const int band : bands) {
        text += (text.empty() ? "" : ",") + std::to_string(band);
    }
    return text;
}

void PrintEq(CtlContext& context, const HeadsetSettings& settings) {
    const int eqType = settings.Stages().EqType;
    const int selected = settings.SelectedCustom();
    const std::string custom =
        selected >= 0 ? settings.CustomNames()[static_cast<size_t>(selected)] : std::string();
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["preset"] = eqType;
        out["custom"] = custom;
        out["bands"] = Json::Value(Json::arrayValue);
        for (const int band : settings.Bands()) {
            out["bands"].append(band);
        }
        out["customPresets"] = Json::Value(Json::arrayValue);
        for (const std::string& name : settings.CustomNames()) {
            out["customPresets"].append(name);
        }
        *context.out << JsonFile::StyledText(out);
        return;
    }
    std::ostream& out = *context.out;
    out << "preset: " << eqType << (eqType == HeadsetEq::kCustomType ? " (custom)" : "") << '\n'
        << "bands: " << BandText(settings.Bands()) << '\n'
        << "custom presets: " << settings.CustomNames().size() << " of "
        << HeadsetEq::kMaxCustomPresets << '\n';
    for (size_t i = 0; i < settings.CustomNames().size(); ++i) {
        out << (static_cast<int>(i) == selected ? "* " : "  ") << settings.CustomNames()[i] << '\n';
    }
}

int FindName(const HeadsetSettings& settings, const std::string& name) {
    const auto& names = settings.CustomNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

int Eq(CtlContext& context) {
    constexpr const char* kUsage =
        "usage: moskeralctl --family HD eq get\n"
        "       moskeralctl --family HD eq set PRESET|CUSTOM-NAME   (PRESET 1-12)\n"
        "       moskeralctl --family HD eq set --bands b0,...,b9    (the selected custom preset)\n"
        "       moskeralctl --family HD eq save NAME [--bands b0,...,b9]\n"
        "       moskeralctl --family HD eq delete NAME\n";
    auto args = context.args;
    const std::string action = args.empty() ? "" : args[0];
    std::optional<HeadsetAudio::Bands> bands;
    const auto option = std::find(args.begin(), args.end(), "--bands");
    if (option != args.end()) {
        if (option + 1 == args.end() || !(bands = ParseBands(*(option + 1)))) {
            return Usage(context, kUsage, "--bands needs ten values from -20 to 20");
        }
        args.erase(option, option + 2);
    }
    const bool wellFormed = (action == "get" && args.size() == 1 && !bands) ||
                            (action == "set" && args.size() == (bands ? 1u : 2u)) ||
                            (action == "save" && args.size() == 2) ||
                            (action == "delete" && args.size() == 2 && !bands);
    if (!wellFormed) {
        return Usage(context, kUsage);
    }
    CtlHeadset headset;
    if (const int status = OpenHeadset(context, headset); status != kExitOk) {
        return status;
    }
    HeadsetSettings& settings = *headset.settings;
    if (action != "get" && !headset.audio.Features().equaliser) {
        return Unsupported(context, "equaliser");
    }
    if (action == "set" && bands) {
        if (settings.Stages().EqType != HeadsetEq::kCustomType || settings.SelectedCustom() < 0) {
            *context.err << "moskeralctl: no custom preset is in use: eq save NAME --bands ... "
                            "makes one\n";
            return kExitUsage;
        }
        settings.SaveCustomEq("", *bands);
        settings.ApplyEqType(HeadsetEq::kCustomType);
    } else if (action == "set") {
        const std::string& preset = args[1];
        if (const auto number = CtlNumber(preset, 1, HeadsetEq::kPresetCount)) {
            settings.ApplyEqType(*number);
        } else if (const int index = FindName(settings, preset); index >= 0) {
            settings.SelectCustom(index);
            settings.ApplyEqType(HeadsetEq::kCustomType);
        } else {
            return Usage(context, kUsage, "no preset '" + preset + "'");
        }
    } else if (action == "save") {
        const std::string& name = args[1];
        if (name.empty()) {
            return Usage(context, kUsage, "the name is empty");
        }
        switch (settings.SaveCustomEq(name, bands.value_or(settings.Bands()))) {
            case kCustomEqDuplicate:
                *context.err << "moskeralctl: a custom preset named '" << name << "' exists\n";
                return kExitUsage;
            case kCustomEqRefused:
                *context.err << "moskeralctl: there are " << HeadsetEq::kMaxCustomPresets
                             << " custom presets already\n";
                return kExitUsage;
            default:
                settings.ApplyEqType(HeadsetEq::kCustomType);
        }
    } else if (action == "delete") {
        const int index = FindName(settings, args[1]);
        if (index < 0) {
            return Usage(context, kUsage, "no custom preset '" + args[1] + "'");
        }
        settings.SelectCustom(index);
        settings.DeleteCustomEq();
    }
    if (action != "get" && !headset.profile.Save()) {
        *context.err << "moskeralctl: the profile could not be saved\n";
        return kExitDeviceError;
    }
    PrintEq(context, settings);
    return kExitOk;
}

struct LevelCommand {
    const char* name;
    const char* feature;
    bool (HeadsetSettings::*setLevel)(int);
    bool (HeadsetSettings::*setOn)(bool);
    const HeadsetLevel& (HeadsetAudio::*level)() const;
};

int Level(CtlContext& context, const LevelCommand& command) {
    const std::string usage = std::string("usage: moskeralctl --family HD ") + command.name +
                              " get\n       moskeralctl --family HD " + command.name +
                              " set [--level 0-100] [--mute 0|1]\n";
    const auto& args = context.args;
    const bool set = !args.empty() && args[0] == "set";
    if (args.empty() || (!set && (args[0] != "get" || args.size() != 1))) {
        return Usage(context, usage.c_str());
    }
    std::map<std::string, std::string> options;
    if (!ParseNamedOptions(context, usage.c_str(), {"--level", "--mute"}, options)) {
        return kExitUsage;
    }
    std::optional<int> level;
    std::optional<int> mute;
    if (options.count("--level") && !(level = CtlNumber(options["--level"], 0, 100))) {
        return Usage(context, usage.c_str(), "--level takes 0-100");
    }
    if (options.count("--mute") && !(mute = CtlNumber(options["--mute"], 0, 1))) {
        return Usage(context, usage.c_str(), "--mute takes 0 or 1");
    }
    if (set && !level && !mute) {
        return Usage(context, usage.c_str(), std::string(command.name) + " set needs an option");
    }
    CtlHeadset headset;
    if (const int status = OpenHeadset(context, headset); status != kExitOk) {
        return status;
    }
    if (set && command.setOn == &HeadsetSettings::SetMonitoringOn &&
        !headset.audio.Features().monitoring) {
        return Unsupported(context, command.feature);
    }
    HeadsetSettings& settings = *headset.settings;
    if (level && !(settings.*command.setLevel)(*level)) {
        *context.err << "moskeralctl: the " << command.feature << " level was refused\n";
        return kExitDeviceError;
    }
    if (mute && !(settings.*command.setOn)(*mute == 0)) {
        *context.err << "moskeralctl: the " << command.feature << " switch was refused\n";
        return kExitDeviceError;
    }
    const HeadsetLevel& now = (headset.audio.*command.level)();
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["level"] = now.slider;
        out["muted"] = now.muted ? 1 : 0;
        out["decibels"] = now.current;
        if (now.rangeShown) {
            out["minimum"] = now.minimum;
            out["maximum"] = now.maximum;
            out["step"] = now.step;
        }
        *context.out << JsonFile::StyledText(out);
        return kExitOk;
    }
    std::ostream& out = *context.out;
    out << "level: " << now.slider << '\n'
        << "muted: " << (now.muted ? 1 : 0) << '\n'
        << "now: " << now.current << " dB\n";
    if (now.rangeShown) {
        out << "range: " << now.minimum << " to " << now.maximum << " dB in steps of " << now.step
            << " dB\n";
    }
    return kExitOk;
}

int Mic(CtlContext& context) {
    return Level(context, {"mic", "microphone", &HeadsetSettings::SetMicrophoneLevel,
                           &HeadsetSettings::SetMicrophoneOn, &HeadsetAudio::Microphone});
}

int Monitor(CtlContext& context) {
    return Level(context, {"monitor", "monitoring", &HeadsetSettings::SetMonitoringLevel,
                           &HeadsetSettings::SetMonitoringOn, &HeadsetAudio::Monitoring});
}

int Voice(CtlContext& context) {
    constexpr const char* kUsage =
        "usage: moskeralctl --family HD voice get\n"
        "       moskeralctl --family HD voice set [--enable 0|1] [--effect 1-6]\n";
    const auto& args = context.args;
    const bool set = !args.empty() && args[0] == "set";
    if (args.empty() || (!set && (args[0] != "get" || args.size() != 1))) {
        return Usage(context, kUsage);
    }
    std::map<std::string, std::string> options;
    if (!ParseNamedOptions(context, kUsage, {"--enable", "--effect"}, options)) {
        return kExitUsage;
    }
    std::optional<int> enable;
    std::optional<int> effect;
    if (options.count("--enable") && !(enable = CtlNumber(options["--enable"], 0, 1))) {
        return Usage(context, kUsage, "--enable takes 0 or 1");
    }
    if (options.count("--effect") &&
        !(effect = CtlNumber(options["--effect"], 1, HeadsetSettings::kVoiceEffectCount))) {
        return Usage(context, kUsage, "--effect takes 1-6");
    }
    if (set && !enable && !effect) {
        return Usage(context, kUsage, "voice set needs an option");
    }
    CtlHeadset headset;
    if (const int status = OpenHeadset(context, headset); status != kExitOk) {
        return status;
    }
    if (set && !headset.audio.Features().voice) {
        return Unsupported(context, "voice changer");
    }
    HeadsetSettings& settings = *headset.settings;
    if (effect) {
        settings.SetVoiceEffect(*effect);
    }
    if (enable) {
        settings.SetVoiceChanger(*enable != 0);
    }
    const HeadsetSystemSetStages& stages = settings.Stages();
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["enabled"] = stages.MagicEnable;
        out["effect"] = stages.MagicType;
        *context.out << JsonFile::StyledText(out);
    } else {
        *context.out << "voice changer: " << (stages.MagicEnable != 0 ? "on" : "off") << '\n'
                     << "effect: " << stages.MagicType << '\n';
    }
    return kExitOk;
}

CtlCommandRegistration eqCommand("eq",
                                 "get|set PRESET|--bands b0,...,b9|save NAME|delete NAME  the "
                                 "headset's equaliser (--family HD)",
                                 Eq);
CtlCommandRegistration micCommand(
    "mic", "get|set [--level 0-100] [--mute 0|1]  the headset's microphone (--family HD)", Mic);
CtlCommandRegistration monitorCommand(
    "monitor", "get|set [--level 0-100] [--mute 0|1]  hearing the microphone (--family HD)",
    Monitor);
CtlCommandRegistration voiceCommand(
    "voice", "get|set [--enable 0|1] [--effect 1-6]  the voice changer (--family HD)", Voice);

}  // namespace
