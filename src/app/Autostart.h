#pragma once
// Starting the program with the desktop session: an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart (else ~/.config/autostart) that starts it hidden.

#include <filesystem>
#include <string>

class Autostart {
public:
    static constexpr const char* kEntryName = "com.dravun.Moskeral.desktop";

    // The entry in the user's configuration folder.
    Autostart();
    explicit Autostart(std::filesystem::path entry) : entry_(std::move(entry)) {}

    const std::filesystem::path& EntryPath() const { return entry_; }
    bool IsEnabled() const;
    // Writes the entry starting `program` with --hidden; false (and nothing half written) when
    // the folder or file cannot be written.
    bool Enable(const std::filesystem::path& program) const;
    // Removes the entry; true when it is gone afterwards.
    bool Disable() const;

    // The entry's text for a program path.
    static std::string EntryText(const std::filesystem::path& program);

private:
    std::filesystem::path entry_;
};
