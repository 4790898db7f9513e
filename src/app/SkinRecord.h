#pragma once
// The user's choice of background and look, kept in "main.ini" in the product data folder
// (section "SKINIMAGE"): "FLAGS" is "1" after a picture, "0" after a reset and "2" after a
// colour; "IMAGE" the picture, "COLOR" the colour as #AARRGGBB, "LOOK" the look's name. It is
// read at start so the choice outlives the program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct SkinChoice {
    enum class Kind { Reset, Image, Colour };
    Kind kind = Kind::Reset;
    std::string image;
    std::uint32_t colour = 0;
};

class SkinRecord {
public:
    static constexpr const char* kFileName = "main.ini";

    // The file in the product data folder.
    SkinRecord();
    explicit SkinRecord(std::filesystem::path file) : file_(std::move(file)) {}

    // Writes the background and keeps the look; false when the file cannot be written.
    bool WriteBackground(const SkinChoice& choice) const;
    // Writes the look and keeps the background.
    bool WriteLook(const std::string& look) const;

    // The stored background; nullopt when there is none or the file makes no sense.
    std::optional<SkinChoice> Background() const;
    // The stored look's name; empty when none.
    std::string Look() const;

private:
    struct Values {
        std::string flags, image, colour, look;
    };
    Values Read() const;
    bool Write(const Values& values) const;

    std::filesystem::path file_;
};
