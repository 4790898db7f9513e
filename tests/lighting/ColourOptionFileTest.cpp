// The palette file: made from the default on first use, favourites and presets kept across
// openings, untrusted content read without harm.

#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempFolder.h"
#include "lighting/ColourOptionFile.h"
#include "platform/JsonFile.h"

namespace {

const std::filesystem::path kDefault =
    MOSKERAL_SOURCE_DIR "/data/DefaultData/color_option_info.config";

class ColourOptionFileTest : public ::testing::Test {
protected:
    std::filesystem::path User() const { return folder.path() / ColourOptionFile::kFileName; }
    TempFolder folder;
};

TEST_F(ColourOptionFileTest, AMissingOrBrokenUserFileIsMadeFromTheDefault) {
    for (const char* content : std::initializer_list<const char*>{"", "{ not json", nullptr}) {
        SCOPED_TRACE(content == nullptr ? "missing" : content);
        std::filesystem::remove(User());
        if (content != nullptr) {
            std::ofstream(User()) << content;
        }
        ColourOptionFile file(User(), kDefault);
        ASSERT_FALSE(file.Load().isNull());
        EXPECT_EQ(JsonFile::ReadJson(User()), JsonFile::ReadJson(kDefault));
        EXPECT_EQ(file.Presets()[0].colour, 0xFFFF0000u);
        EXPECT_EQ(file.SelectedPreset(), ColourOptionFile::kDefaultPreset);
        EXPECT_FALSE(file.Favourites()[0].Filled());
    }
}

TEST_F(ColourOptionFileTest, FavouritesAndPresetsSurviveAReopening) {
    ColourOptionFile file(User(), kDefault);
    file.Load();
    ASSERT_EQ(file.AddFavourite(0xFF00AAFFu), 0u);
    ASSERT_EQ(file.AddFavourite(0xFF123456u), 1u);
    ColourOptionFile::Slots presets = file.Presets();
    presets[7].colour = 0xFF010203u;
    ASSERT_TRUE(file.SavePresets(presets, 7));

    ColourOptionFile reopened(User(), kDefault);
    reopened.Load();
    EXPECT_EQ(reopened.Favourites()[0], (ColourSlot{0xFF00AAFFu, "1"}));
    EXPECT_EQ(reopened.Favourites()[1].colour, 0xFF123456u);
    EXPECT_FALSE(reopened.Favourites()[2].Filled());
    EXPECT_EQ(reopened.Presets()[7].colour, 0xFF010203u);
    EXPECT_EQ(reopened.SelectedPreset(), 7);
    // Stored as the eight upper-case digits of the whole value.
    const Json::Value root = JsonFile::ReadJson(User());
    EXPECT_EQ(root["coloroptioninfo"]["palletDialogcollectcoloroption"][0]["color"].asString(),
              "FF00AAFF");
}

TEST_F(ColourOptionFileTest, AFullPaletteTakesNoMoreFavourites) {
    ColourOptionFile file(User(), kDefault);
    file.Load();
    for (size_t i = 0; i < ColourOptionFile::kSlots; ++i) {
        ASSERT_EQ(file.AddFavourite(0xFF000000u + static_cast<uint32_t>(i)), i);
    }
    EXPECT_EQ(file.AddFavourite(0xFFFFFFFFu), std::nullopt);
    EXPECT_EQ(file.Favourites()[19].colour, 0xFF000013u);
}

TEST_F(ColourOptionFileTest, HostileContentIsReadWithoutHarm) {
    std::ofstream(User()) << R"({"coloroptioninfo": {"palletDialogcoloroption": [
        {"color": "00FF00zz"}, {"color": 5}, "x", {"color": "123456789ABC"}],
        "palletDialogcoloroption_selectitem": "two",
        "palletDialogcollectcoloroption": {"UserData": "1"}}})";
    ColourOptionFile file(User(), kDefault);
    file.Load();
    EXPECT_EQ(file.Presets()[0].colour, 0x0000FF00u);
    EXPECT_EQ(file.Presets()[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(file.Presets()[3].colour, 0x12345678u);
    EXPECT_EQ(file.SelectedPreset(), std::nullopt);
    EXPECT_FALSE(file.Favourites()[0].Filled());
}

TEST(ColourOptionText, ParsesLeadingHexDigitsOnly) {
    EXPECT_EQ(ColourOptionFile::ParseColour("ffA0b0C0"), 0xFFA0B0C0u);
    EXPECT_EQ(ColourOptionFile::ParseColour("12g4"), 0x12u);
    EXPECT_EQ(ColourOptionFile::ParseColour(""), 0u);
    EXPECT_EQ(ColourOptionFile::ColourText(0xFFFF0000u), "FFFF0000");
}

}  // namespace
