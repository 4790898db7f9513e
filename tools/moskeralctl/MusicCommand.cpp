// moskeralctl music list|select|set: the four music styles of AudioFile.json, as the music
// window edits them.

#include <json/value.h>
#include <json/writer.h>

#include <ostream>
#include <string>

#include "CtlCommand.h"
#include "lighting/AudioStyleFile.h"
#include "platform/DataFolders.h"

namespace {

constexpr int kMaxLevel = 9;

std::filesystem::path UserFile() {
    return DataFolders::ProductDataFolder() / "AudioFile.json";
}

std::filesystem::path DefaultFile() {
    return DataFolders::DefaultDataFolder() / "AudioFile.json";
}

int Usage(CtlContext& context) {
    *context.err << "usage: moskeralctl music list [--json]\n"
                    "       moskeralctl music select STYLE\n"
                    "       moskeralctl music set STYLE RED GREEN BLUE [NAME]\n"
                    "STYLE 1-4, levels 0-9\n";
    return kExitUsage;
}

bool Number(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::stoi(text);
    return value >= low && value <= high;
}

int List(CtlContext& context, const AudioStyleSet& set) {
    if (context.json) {
        Json::Value root(Json::objectValue);
        root["selected"] = set.selected + 1;
        root["styles"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < AudioStyleSet::kStyles; ++i) {
            Json::Value style(Json::objectValue);
            style["style"] = static_cast<int>(i + 1);
            style["name"] = set.names[i];
            style["red"] = set.levels[i][0];
            style["green"] = set.levels[i][1];
            style["blue"] = set.levels[i][2];
            root["styles"].append(style);
        }
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        *context.out << Json::writeString(writer, root) << '\n';
        return kExitOk;
    }
    for (std::size_t i = 0; i < AudioStyleSet::kStyles; ++i) {
        *context.out << (i == set.selected ? '*' : ' ') << (i + 1) << ' ' << set.names[i]
                     << "  red " << int{set.levels[i][0]} << " green " << int{set.levels[i][1]}
                     << " blue " << int{set.levels[i][2]} << '\n';
    }
    return kExitOk;
}

int Music(CtlContext& context) {
    const auto& args = context.args;
    if (args.empty()) {
        return Usage(context);
    }
    AudioStyleSet set = LoadAudioStyles(UserFile(), DefaultFile());
    if (args[0] == "list" && args.size() == 1) {
        return List(context, set);
    }
    int style = 0;
    if (args.size() < 2 || !Number(args[1], 1, static_cast<int>(AudioStyleSet::kStyles), style)) {
        return Usage(context);
    }
    const auto index = static_cast<std::size_t>(style - 1);
    if (args[0] == "select" && args.size() == 2) {
        set.selected = static_cast<uint8_t>(index);
    } else if (args[0] == "set" && (args.size() == 5 || args.size() == 6)) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            int level = 0;
            if (!Number(args[2 + channel], 0, kMaxLevel, level)) {
                return Usage(context);
            }
            set.levels[index][channel] = static_cast<uint8_t>(level);
        }
        if (args.size() == 6) {
            set.names[index] = args[5];
        }
    } else {
        return Usage(context);
    }
    if (!SaveAudioStyles(UserFile(), set)) {
        *context.err << "moskeralctl: cannot write " << UserFile().string() << '\n';
        return kExitDeviceError;
    }
    return List(context, set);
}

const CtlCommandRegistration kMusic(
    "music", "list [--json] | select STYLE | set STYLE RED GREEN BLUE [NAME]  music styles", Music);

}  // namespace
