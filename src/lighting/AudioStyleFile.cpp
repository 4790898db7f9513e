#include "lighting/AudioStyleFile.h"

#include "platform/JsonFile.h"

namespace {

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
    static constexpr std::array<char, 3> kChannels{'R', 'G', 'B'};
    for (size_t style = 0; style < AudioStyleSet::kStyles; ++style) {
        const std::string name = "nStyleName" + std::to_string(style + 1);
        set.names[style] = JsonAccess::Text(JsonAccess::Member(info, name.c_str()));
        for (size_t channel = 0; channel < kChannels.size(); ++channel) {
            const std::string level =
                std::string("nStyle") + kChannels[channel] + std::to_string(style);
            set.levels[style][channel] = Byte(JsonAccess::Member(info, level.c_str()));
        }
    }
    return set;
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
