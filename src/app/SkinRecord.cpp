#include "app/SkinRecord.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/DataFolders.h"

namespace {

constexpr const char* kSection = "[SKINIMAGE]";
// A record larger than this is not ours: it is ignored rather than read into memory.
constexpr std::uintmax_t kMaxBytes = 64 * 1024;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::uint32_t> ParseColour(const std::string& text) {
    if (text.size() != 9 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string FormatColour(std::uint32_t colour) {
    char text[10];
    std::snprintf(text, sizeof text, "#%08X", colour);
    return text;
}

}  // namespace

SkinRecord::SkinRecord() : file_(DataFolders::ProductDataFolder() / kFileName) {}

SkinRecord::Values SkinRecord::Read() const {
    Values values;
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    if (error || size > kMaxBytes) {
        return values;
    }
    std::ifstream in(file_);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (!line.empty() && line.front() == '[') {
            inSection = line == kSection;
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string::npos) {
            continue;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (key == "FLAGS") {
            values.flags = value;
        } else if (key == "IMAGE") {
            values.image = value;
        } else if (key == "COLOR") {
            values.colour = value;
        } else if (key == "LOOK") {
            values.look = value;
        }
    }
    return values;
}

bool SkinRecord::Write(const Values& values) const {
    std::ostringstream text;
    text << kSection << '\n'
         << "FLAGS=" << values.flags << '\n'
         << "IMAGE=" << values.image << '\n';
    if (!values.colour.empty()) {
        text << "COLOR=" << values.colour << '\n';
    }
    if (!values.look.empty()) {
        text << "LOOK=" << values.look << '\n';
    }
    // A temporary file renamed over the old one: a crash never leaves half a record.
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool SkinRecord::WriteBackground(const SkinChoice& choice) const {
    // One line per value: a picture whose name breaks the line cannot be recorded.
    if (choice.image.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    Values values = Read();
    values.colour.clear();
    switch (choice.kind) {
        case SkinChoice::Kind::Reset:
            values.flags = "0";
            values.image = choice.image;
            break;
        case SkinChoice::Kind::Image:
            values.flags = "1";
            values.image = choice.image;
            break;
        case SkinChoice::Kind::Colour:
            values.flags = "2";
            values.image.clear();
            values.colour = FormatColour(choice.colour);
            break;
    }
    return Write(values);
}

bool SkinRecord::WriteLook(const std::string& look) const {
    Values values = Read();
    values.look = look;
    return Write(values);
}

std::optional<SkinChoice> SkinRecord::Background() const {
    const Values values = Read();
    if (values.flags == "0" || values.flags == "1") {
        if (values.image.empty() || values.image.find('\n') != std::string::npos) {
            return std::nullopt;
        }
        return SkinChoice{values.flags == "0" ? SkinChoice::Kind::Reset : SkinChoice::Kind::Image,
                          values.image, 0};
    }
    if (values.flags == "2") {
        if (const auto colour = ParseColour(values.colour)) {
            return SkinChoice{SkinChoice::Kind::Colour, {}, *colour};
        }
    }
    return std::nullopt;
}

std::string SkinRecord::Look() const {
    return Read().look;
}
