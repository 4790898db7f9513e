#include <gtest/gtest.h>
#include <json/value.h>

#include "../support/TempFolder.h"
#include "lighting/AudioStyleFile.h"
#include "platform/JsonFile.h"

namespace {

Json::Value StyleDocument(int selected, const std::string& firstName, int firstRed) {
    Json::Value root;
    Json::Value& info = root["Device"]["AudioLightInfo"];
    info["nAudioStyle"] = selected;
    info["nStyleName1"] = firstName;
    info["nStyleR0"] = firstRed;
    info["nStyleG3"] = 7;
    root["Other"] = "kept by a rewrite elsewhere";
    return root;
}

TEST(AudioStyleFile, StylesAreReadWithTheirFieldsCutTo8Bits) {
    const AudioStyleSet set = ReadAudioStyles(StyleDocument(0x103, "低音", 0x109)["Device"]);
    EXPECT_EQ(set.selected, 3);
    EXPECT_EQ(set.names[0], "低音");
    EXPECT_EQ(set.levels[0][0], 9);
    EXPECT_EQ(set.levels[3][1], 7);
    EXPECT_EQ(set.names[1], "");
    // Without the styles member, or with members of the wrong type, the defaults stand.
    EXPECT_EQ(ReadAudioStyles(Json::Value()), AudioStyleSet{});
    Json::Value wrong;
    wrong["AudioLightInfo"]["nAudioStyle"] = "2";
    EXPECT_EQ(ReadAudioStyles(wrong).selected, 0);
}

TEST(AudioStyleFile, ResetReplacesTheUsersFileWithTheDefault) {
    TempFolder folder;
    const auto user = folder.path() / "AudioFile.json";
    const auto defaults = folder.path() / "default.json";
    ASSERT_TRUE(JsonFile::WriteJson(user, StyleDocument(2, "Mine", 1)));
    ASSERT_TRUE(JsonFile::WriteJson(defaults, StyleDocument(0, "Factory", 5)));
    const auto reset = ResetAudioFile(user, defaults);
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->names[0], "Factory");
    EXPECT_EQ(JsonFile::ReadJson(user), JsonFile::ReadJson(defaults));
}

TEST(AudioStyleFile, WithoutAUsableDefaultTheUsersFileIsKept) {
    TempFolder folder;
    const auto user = folder.path() / "AudioFile.json";
    const Json::Value mine = StyleDocument(2, "Mine", 1);
    ASSERT_TRUE(JsonFile::WriteJson(user, mine));
    const auto noDevice = folder.path() / "nodevice.json";
    ASSERT_TRUE(JsonFile::WriteJson(noDevice, Json::Value(Json::objectValue)));
    for (const auto& defaults : {folder.path() / "missing.json", noDevice}) {
        EXPECT_FALSE(ResetAudioFile(user, defaults).has_value()) << defaults;
        EXPECT_EQ(JsonFile::ReadJson(user), mine);
    }
}

}  // namespace
