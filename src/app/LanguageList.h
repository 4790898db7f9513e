#pragma once
// The languages the interface offers ("Language.config" in the default data folder, never
// written) and the choice among them that is kept in the settings file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct LanguageEntry {
    std::string name;     // "Language_name"
    std::string file;     // "Language_file", in the skin folder
    std::string text;     // "Language_text": the language key shown in the settings window
    std::int64_t id = 0;  // "Language_ID": the value kept in the settings file
};

class LanguageList {
public:
    // Reads the list; a missing or unreadable file gives no languages.
    explicit LanguageList(const std::filesystem::path& file);
    explicit LanguageList(std::vector<LanguageEntry> entries) : entries_(std::move(entries)) {}

    const std::vector<LanguageEntry>& Entries() const { return entries_; }
    // The entry at index, or an empty one (no name, no file, ID 0) beyond the list.
    LanguageEntry At(int index) const;
    // The index of the first entry with the stored ID; 0 without a stored ID or a match.
    int IndexForStoredId(std::optional<std::uint32_t> stored) const;

private:
    std::vector<LanguageEntry> entries_;
};
