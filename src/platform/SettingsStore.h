#pragma once
// The small per-user settings file in the product data folder: the chosen language and the
// installed program version. A missing file or value reads as its default.

#include <cstdint>
#include <filesystem>
#include <optional>

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // The file in the product data folder.
    SettingsStore();
    // A file of the caller's choice (tests).
    explicit SettingsStore(std::filesystem::path file);

    // The stored language identifier ("LANGUAGE"), if there is a valid one.
    std::optional<std::uint32_t> Language() const;
    // Stores "LANGUAGE", keeping the file's other members. False when the file cannot be written.
    bool SetLanguage(std::uint32_t languageId) const;

    // The installed program version ("DisplayVersion"); 0 when missing.
    std::uint32_t DisplayVersion() const;

private:
    std::filesystem::path file_;
};
