#include "app/Autostart.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

std::filesystem::path ConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::filesystem::path(config).is_absolute()) {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

// The Exec key's quoting: the path in double quotes, with ", `, $ and \ escaped.
std::string QuoteExec(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";
            if (c == '\\') {
                quoted += "\\\\";
                continue;
            }
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

Autostart::Autostart() : entry_(ConfigHome() / "autostart" / kEntryName) {}

std::string Autostart::EntryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=DRAVUN MOSKERAL Device\n"
           "Comment=Keeps the keyboard's settings and lighting at hand\n"
           "Exec=" +
           QuoteExec(program.string()) +
           " --hidden\n"
           "Icon=com.dravun.Moskeral\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool Autostart::IsEnabled() const {
    std::error_code error;
    return std::filesystem::is_regular_file(entry_, error);
}

bool Autostart::Enable(const std::filesystem::path& program) const {
    std::error_code error;
    std::filesystem::create_directories(entry_.parent_path(), error);
    std::filesystem::path temporary = entry_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << EntryText(program);
        if (!out.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, entry_, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool Autostart::Disable() const {
    std::error_code error;
    std::filesystem::remove(entry_, error);
    return !IsEnabled();
}
