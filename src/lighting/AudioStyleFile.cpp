#include "lighting/AudioStyleFile.h"

#include "platform/JsonFile.h"

namespace {

constexpr std::array<char, 3> kChannelLetters{'R', 'G', 'B'};

uint8_t Byte(const Json::Value& value) {
    // Cut to 8 bits as stored; a member of another type reads as 0.
    return value.isIntegral() ? static_cast<uint8_t>(value.asLargestInt() & 0xFF) : 0;
}

}  // namespace

AudioStyleSet ReadAudioStyles(const Json::Value& device) {
    AudioStyleSet set;
    const Json::Value& info = JsonAccess::Member(device, "AudioLightInfo");
    if (!info.isObject()) {
        return set;
    }
    set.selected = Byte(JsonAccess::Member(info, "nAudioStyle"));
    for (size_t style = 0; style < AudioStyleSet::kStyles; ++style) {
        const std::string name = "nStyleName" + std::to_string(style + 1);
        set.names[style] = JsonAccess::Text(JsonAccess::Member(info, name.c_str()));
        for (size_t channel = 0; channel < kChannelLetters.size(); ++channel) {
            const std::string level =
                std::string("nStyle") + kChannelLetters[channel] + std::to_string(style);
            set.levels[style][channel] = Byte(JsonAccess::Member(info, level.c_str()));
        }
    }
    return set;
}

namespace {

Json::Value StylesToJson(const AudioStyleSet& set) {
    Json::Value info(Json::objectValue);
    info["nAudioStyle"] = set.selected;
    for (size_t style = 0; style < AudioStyleSet::kStyles; ++style) {
        info["nStyleName" + std::to_string(style + 1)] = set.names[style];
        for (size_t channel = 0; channel < kChannelLetters.size(); ++channel) {
            info[std::string("nStyle") + kChannelLetters[channel] + std::to_string(style)] =
                set.levels[style][channel];
        }
    }
    return info;
}

}  // namespace

AudioStyleSet LoadAudioStyles(const std::filesystem::path& userFile,
                              const std::filesystem::path& defaultFile) {
    Json::Value document = JsonFile::ReadJson(userFile);
    if (!JsonAccess::Member(document, "Device").isObject()) {
        document = JsonFile::ReadJson(defaultFile);
        if (JsonAccess::Member(document, "Device").isObject()) {
            // Written at first use, so the music window saves into a whole file.
            JsonFile::WriteJson(userFile, document);
        }
    }
    return ReadAudioStyles(JsonAccess::Member(document, "Device"));
}

bool SaveAudioStyles(const std::filesystem::path& userFile, const AudioStyleSet& set) {
    Json::Value document = JsonFile::ReadJson(userFile);
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    if (!document["Device"].isObject()) {
        document["Device"] = Json::Value(Json::objectValue);
    }
    document["Device"]["AudioLightInfo"] = StylesToJson(set);
    return JsonFile::WriteJson(userFile, document);
}

std::array<int32_t, 3> StyleColourLevels(const AudioStyleSet& set) {
    const auto& levels = set.levels[set.selected % AudioStyleSet::kStyles];
    // The companion takes a green level of 0 as "no style", so 0 goes as 1.
    return {levels[0], levels[1] == 0 ? 1 : int32_t{levels[1]}, levels[2]};
}

std::optional<AudioStyleSet> ResetAudioFile(const std::filesystem::path& userFile,
                                            const std::filesystem::path& defaultFile) {
    const Json::Value defaults = JsonFile::ReadJson(defaultFile);
    // Without a usable default the user's styles are all there is: they are kept.
    if (!JsonAccess::Member(defaults, "Device").isObject() ||
        !JsonFile::WriteJson(userFile, defaults)) {
        return std::nullopt;
    }
    return ReadAudioStyles(JsonAccess::Member(defaults, "Device"));
}
