#pragma once
// The audio style set: four named colour-level styles and the chosen one, kept in
// "AudioFile.json" in the product data folder, with a default copy in the default data folder.

#include <json/value.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct AudioStyleSet {
    static constexpr size_t kStyles = 4;

    uint8_t selected = 0;
    std::array<std::string, kStyles> names{};
    // Red, green and blue levels of each style, 0-9.
    std::array<std::array<uint8_t, 3>, kStyles> levels{};

    bool operator==(const AudioStyleSet&) const = default;
};

// The styles of a document's "Device" member; missing members keep the defaults above.
AudioStyleSet ReadAudioStyles(const Json::Value& device);

// The styles of the user's file; a file that is missing or holds no "Device" object is made from
// the default file first (written to the user's path unchanged).
AudioStyleSet LoadAudioStyles(const std::filesystem::path& userFile,
                              const std::filesystem::path& defaultFile);
// The set into the user's file as its "Device" member's "AudioLightInfo"; every other member of
// the file stays. False when the file cannot be written (it is then left as it was).
bool SaveAudioStyles(const std::filesystem::path& userFile, const AudioStyleSet& set);
// The levels the companion gets for the selected style: red, green, blue, with a green of 0
// sent as 1.
std::array<int32_t, 3> StyleColourLevels(const AudioStyleSet& set);

// The factory reset of the audio styles: the user's file becomes the default file's content,
// whatever it held. Returns the styles now in force, or nothing when the default cannot be read
// or the user's file cannot be written; the user's file is then left as it was.
std::optional<AudioStyleSet> ResetAudioFile(const std::filesystem::path& userFile,
                                            const std::filesystem::path& defaultFile);
