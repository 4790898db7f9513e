#pragma once
// The colour palette's remembered state, "color_option_info.config" in the product data folder:
// twenty preset swatches and twenty favourite slots with their selections. A user file that is
// missing or unreadable is recreated from the default shipped with the program.

#include <json/value.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct ColourSlot {
    uint32_t colour = 0xFFFFFFFFu;  // 0xAARRGGBB
    std::string userData;           // "1" marks a filled favourite

    bool Filled() const;
    bool operator==(const ColourSlot&) const = default;
};

class ColourOptionFile {
public:
    static constexpr size_t kSlots = 20;
    static constexpr const char* kFileName = "color_option_info.config";
    static constexpr int kDefaultPreset = 4;

    using Slots = std::array<ColourSlot, kSlots>;

    ColourOptionFile(std::filesystem::path userFile, std::filesystem::path defaultFile);

    // Reads the user file; when it is null (missing, empty, not JSON) the default file is read
    // and written as the user file. Null when neither holds a document.
    Json::Value Load();

    // What the last Load found; slots the file lacks keep their defaults (white, no user data).
    const Slots& Presets() const { return presets; }
    const Slots& Favourites() const { return favourites; }
    std::optional<int> SelectedPreset() const { return selectedPreset; }
    std::optional<int> SelectedFavourite() const { return selectedFavourite; }

    // Each reads the user file, replaces its own members and writes the whole file back; false
    // when it could not be written (the file stays as it was).
    bool SavePresets(const Slots& slots, int selected);
    bool SaveFavourites(const Slots& slots, int selected);

    // The first empty favourite takes the colour and is saved; its index, or nothing when every
    // slot is filled or the file could not be written.
    std::optional<size_t> AddFavourite(uint32_t colour);

    // Eight upper-case hexadecimal digits ("FFFF0000").
    static std::string ColourText(uint32_t colour);
    // The leading hexadecimal digits of `text` (at most eight) as a number; 0 when there are none.
    static uint32_t ParseColour(const std::string& text);

private:
    Json::Value ReadUserFile() const;
    bool Write(const Json::Value& root) const;
    // Replaces one slot list and its selection in the user file; false when it was not written.
    bool WriteSlots(const char* listKey, const char* selectionKey, const Slots& slots, int selected,
                    bool withUserData) const;

    std::filesystem::path userFile;
    std::filesystem::path defaultFile;
    Slots presets{};
    Slots favourites{};
    std::optional<int> selectedPreset;
    std::optional<int> selectedFavourite;
};
