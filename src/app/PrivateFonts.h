#pragma once
// The program's own fonts, registered for this process only and removed in reverse order. A
// font file that is missing or unreadable is skipped: the layouts then fall back to the fonts
// they name.

#include <QString>

#include <filesystem>
#include <vector>

class PrivateFonts {
public:
    // The five fonts' names inside the program folder, in loading order.
    static const std::vector<QString>& FileNames();

    explicit PrivateFonts(const std::filesystem::path& programFolder);
    ~PrivateFonts();
    PrivateFonts(const PrivateFonts&) = delete;
    PrivateFonts& operator=(const PrivateFonts&) = delete;

    int LoadedCount() const { return static_cast<int>(m_ids.size()); }

private:
    std::vector<int> m_ids;
};
