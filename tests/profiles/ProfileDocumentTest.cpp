#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "../support/TempFolder.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/CRi6533Profiledata.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MOSKERAL_TEST_FIXTURES) / "profiles";

class ProfileDocumentTest : public ::testing::Test {
protected:
    // Copies a fixture in as the profile file and points the document at it.
    std::filesystem::path UseProfile(CBasicProfiledata& document, const std::string& fixture,
                                     const std::string& defaults = "keyboard_default.Json") {
        const auto path = folder / fixture;
        std::filesystem::copy_file(kFixtures / fixture, path,
                                   std::filesystem::copy_options::overwrite_existing);
        document.SetDefaultProfilePath(kFixtures / defaults);
        document.SetProfilePath(path);
        return path;
    }
    static Json::Value Parsed(const std::filesystem::path& path) {
        return JsonFile::ReadJson(path);
    }
    TempFolder folder;
};

TEST_F(ProfileDocumentTest, EveryDocumentKindRoundTripsByteForByte) {
    CKeyboardProfiledata keyboard;
    CMouseProfiledata mouse;
    CRi6533Profiledata headset;
    CBasicProfiledata mousePad;
    const std::pair<CBasicProfiledata*, const char*> cases[] = {
        {&keyboard, "keyboard_profile.Json"},
        {&mouse, "mouse_profile.Json"},
        {&headset, "headset_profile.Json"},
        {&mousePad, "mousepad_profile.Json"},
    };
    for (const auto& [document, fixture] : cases) {
        const auto path = UseProfile(*document, fixture, fixture);
        document->LoadSection(path);
        // Writing back what was read changes nothing.
        document->SetLightInfo(document->GetLightInfo());
        document->SetKeyList(document->GetKeyList());
        ASSERT_TRUE(document->Save()) << fixture;
        EXPECT_EQ(ReadBytes(path), ReadBytes(kFixtures / fixture)) << fixture;
    }
    keyboard.SetSystemStages(keyboard.GetSystemStages());
    keyboard.SetAudioLightInfo(keyboard.GetAudioLightInfo());
    keyboard.SetCustomLightColors(keyboard.GetCustomLightColors(1, 4), 1);
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.SetSystemStages(mouse.GetSystemStages());
    headset.SetSystemSetStages(headset.GetSystemSetStages());
    headset.SetEqValues(2, headset.GetEqValues(2));
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    for (const auto& [document, fixture] : cases) {
        ASSERT_TRUE(document->Save());
        EXPECT_EQ(ReadBytes(document->GetProfilePath()), ReadBytes(kFixtures / fixture)) << fixture;
    }
}

TEST_F(ProfileDocumentTest, UnknownMembersAndOtherSectionsSurviveAChange) {
    CKeyboardProfiledata document;
    const auto path = UseProfile(document, "keyboard_profile.Json");
    document.LoadSection(path);
    LightInfo light = document.GetLightInfo();
    light.SelectItem = 9;
    document.SetLightInfo(light);
    ASSERT_TRUE(document.Save());

    const Json::Value saved = Parsed(path);
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"].asInt(), 9);
    EXPECT_EQ(saved["Device"][0]["FutureSetting"]["Level"].asInt(), 3);
    EXPECT_TRUE(saved["Device"][1]["OtherSection"].asBool());
    EXPECT_EQ(saved["profilename"].asString(), "Gaming");
}

// Counts the reads of JSON files through the debug line every read writes.
class FileReadCounter {
public:
    FileReadCounter() {
        DebugLog::SetEnabled(true);
        DebugLog::SetSink([this](std::string_view line) {
            if (line.starts_with("readjsonFile")) {
                ++reads;
            }
        });
    }
    ~FileReadCounter() {
        DebugLog::SetSink({});
        DebugLog::SetEnabled(false);
    }
    FileReadCounter(const FileReadCounter&) = delete;
    FileReadCounter& operator=(const FileReadCounter&) = delete;

    int reads = 0;
};

TEST_F(ProfileDocumentTest, SavesRereadTheFileOnlyWhenItChangedOnDisk) {
    // An outside program replaces the file (a new inode) or rewrites it where it stands.
    const std::pair<const char*, bool> edits[] = {{"replaced", true}, {"rewritten", false}};
    for (const auto& [name, replace] : edits) {
        CKeyboardProfiledata document;
        const auto path = UseProfile(document, "keyboard_profile.Json");
        document.LoadSection(path);
        LightInfo light = document.GetLightInfo();
        {
            FileReadCounter counter;
            for (const int mode : {4, 5}) {
                light.SelectItem = mode;
                document.SetLightInfo(light);
                ASSERT_TRUE(document.Save()) << name;
            }
            EXPECT_EQ(counter.reads, 0) << name;
        }
        EXPECT_EQ(Parsed(path)["Device"][0]["LightInfo"]["SelectItem"].asInt(), 5) << name;

        Json::Value edited = Parsed(path);
        edited["profilename"] = "Edited outside";
        edited["Device"][1]["OtherSection"] = "edited";
        if (replace) {
            ASSERT_TRUE(JsonFile::WriteJson(path, edited)) << name;
        } else {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << JsonFile::StyledText(edited);
        }
        FileReadCounter counter;
        light.SelectItem = 6;
        document.SetLightInfo(light);
        ASSERT_TRUE(document.Save()) << name;
        EXPECT_GT(counter.reads, 0) << name;
        const Json::Value saved = Parsed(path);
        EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"].asInt(), 6) << name;
        EXPECT_EQ(saved["profilename"].asString(), "Edited outside") << name;
        EXPECT_EQ(saved["Device"][1]["OtherSection"].asString(), "edited") << name;
    }
}

TEST_F(ProfileDocumentTest, MissingProfileIsBuiltFromTheDefaultSectionOnSave) {
    CKeyboardProfiledata document;
    document.SetDefaultProfilePath(kFixtures / "keyboard_default.Json");
    const auto path = folder / "new.Json";
    document.SetProfilePath(path);
    document.LoadSection(path);
    EXPECT_EQ(document.GetLightInfo().SelectItem, 3);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(ReadBytes(path), ReadBytes(kFixtures / "keyboard_default.Json"));
}

// Reading a profile never rewrites it: what the default profile completes lives in memory until
// the next save.
TEST_F(ProfileDocumentTest, MissingMembersAndKeysAreCompletedInMemoryAndWrittenOnSave) {
    Json::Value profile = Parsed(kFixtures / "keyboard_profile.Json");
    profile["Device"][0].removeMember("LightInfo");
    profile["Device"][0]["KeyList"].resize(2);
    JsonFile::WriteJson(folder / "profile.Json", profile);
    const std::string before = ReadBytes(folder / "profile.Json");

    CKeyboardProfiledata document;
    document.SetDefaultProfilePath(kFixtures / "keyboard_default.Json");
    document.SetProfilePath(folder / "profile.Json");
    document.LoadSection(folder / "profile.Json");
    EXPECT_EQ(document.GetKeyList().size(), 4u);
    EXPECT_EQ(document.GetLightInfo().SelectItem, 3);
    EXPECT_EQ(ReadBytes(folder / "profile.Json"), before);
    ASSERT_TRUE(document.Save());

    const Json::Value defaults = Parsed(kFixtures / "keyboard_default.Json")["Device"][0];
    const Json::Value saved = Parsed(folder / "profile.Json")["Device"][0];
    EXPECT_EQ(saved["LightInfo"], defaults["LightInfo"]);
    ASSERT_EQ(saved["KeyList"].size(), 4u);
    EXPECT_EQ(saved["KeyList"][1], profile["Device"][0]["KeyList"][1]);
    EXPECT_EQ(saved["KeyList"][3], defaults["KeyList"][3]);
    EXPECT_EQ(saved["FutureSetting"]["Level"].asInt(), 3);
}

TEST_F(ProfileDocumentTest, UnusableProfileIsSetAsideBeforeASaveReplacesIt) {
    const std::string cases[] = {
        "{\"Device\": [ {\"LightInfo\": ",    // typing stopped half-way
        "[1, 2, 3]",                          // not an object
        "{\"Device\": {\"LightInfo\": {}}}",  // "Device" not an array
        "{\"Device\": [\"text\"], \"Keep\": 1}",
    };
    for (const std::string& content : cases) {
        TempFolder local;
        const auto path = local / "profile.Json";
        WriteBytes(path, content);
        CKeyboardProfiledata document;
        document.SetDefaultProfilePath(kFixtures / "keyboard_default.Json");
        document.SetProfilePath(path);
        document.LoadSection(path);

        EXPECT_EQ(document.GetLightInfo().SelectItem, 3) << content;
        EXPECT_EQ(FolderSnapshot(local.path()).size(), 1u) << content;
        EXPECT_EQ(ReadBytes(path), content) << content;
        ASSERT_TRUE(document.Save()) << content;
        const auto files = FolderSnapshot(local.path());
        ASSERT_EQ(files.size(), 2u) << content;
        int backups = 0;
        for (const auto& [name, bytes] : files) {
            if (name.ends_with(".bak")) {
                ++backups;
                EXPECT_EQ(bytes, content);
            }
        }
        EXPECT_EQ(backups, 1) << content;
        EXPECT_TRUE(Parsed(path)["Device"][0]["LightInfo"].isObject()) << content;
    }
}

TEST_F(ProfileDocumentTest, ValuesAreTruncatedAndWrongTypesReadAsZero) {
    WriteBytes(folder / "profile.Json", R"({"Device": [{
        "LightInfo": {"SelectItem": 300, "MultiColor": 2, "Light": "bright", "Speed": [1],
                      "Red": -1, "Green": 1.9},
        "AudioLightInfo": {"7ColorFlags": 5, "AudioMode": {}},
        "SystemStages": {"Repeat": 70000, "WinFlag": null},
        "LightList": [null, {"LEDREGMode": 256, "LEDDirection": 7}, "odd"],
        "KeyList": [{"Assignment": 4294967295}, {"Assignment": "a"}, 7]
    }]})");
    CKeyboardProfiledata document;
    document.LoadSection(folder / "profile.Json");

    const LightInfo light = document.GetLightInfo();
    EXPECT_EQ(light.SelectItem, 44);
    EXPECT_EQ(light.MultiColor, 1);
    EXPECT_EQ(light.Light, 0);
    EXPECT_EQ(light.Speed, 0);
    EXPECT_EQ(light.Red, 255);
    EXPECT_EQ(light.Green, 1);
    EXPECT_EQ(document.GetAudioLightInfo().SevenColorFlags, 1);
    EXPECT_EQ(document.GetSystemStages().Repeat, 4464);

    const auto lights = document.GetLightList();
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_EQ(lights[0], LightListEntry{});
    EXPECT_EQ(lights[1].present, 1);
    EXPECT_EQ(lights[1].LEDREGMode, 0);
    EXPECT_EQ(lights[1].LEDDirection, 1);
    EXPECT_EQ(lights[2].present, 0);

    const auto keys = document.GetKeyList();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].assignment, (KeyFunction{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(keys[1].assignment, KeyFunction{});
    EXPECT_EQ(keys[2].keyIndex, 2);
}

TEST_F(ProfileDocumentTest, LightInfoMissingReadsAsZerosAndWritesNothing) {
    WriteBytes(folder / "profile.Json", "{\"Device\": [{\"Other\": 1}]}");
    CBasicProfiledata document;
    document.LoadSection(folder / "profile.Json");
    const std::string before = ReadBytes(folder / "profile.Json");
    EXPECT_EQ(document.GetLightInfo(), LightInfo{});
    EXPECT_EQ(ReadBytes(folder / "profile.Json"), before);
}

TEST_F(ProfileDocumentTest, ShorterKeyListChangesOnlyItsOwnAssignments) {
    CKeyboardProfiledata document;
    const auto path = UseProfile(document, "keyboard_profile.Json");
    document.LoadSection(path);
    auto keys = document.GetKeyList();
    keys.resize(2);
    keys[0].assignment = {0x30, 0x00, 0xE9};
    keys[0].defaultAssignment = {0x70, 1, 0};
    document.SetKeyList(keys);
    ASSERT_TRUE(document.Save());

    const Json::Value before = Parsed(kFixtures / "keyboard_profile.Json")["Device"][0]["KeyList"];
    const Json::Value after = Parsed(path)["Device"][0]["KeyList"];
    EXPECT_EQ(after[0]["Assignment"].asInt(), 0x3000E9);
    EXPECT_EQ(after[0]["DefaultAssignment"], before[0]["DefaultAssignment"]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
}

TEST_F(ProfileDocumentTest, SaveRefusesWithoutALoadedSectionAndKeepsTheFile) {
    CKeyboardProfiledata document;
    const auto path = UseProfile(document, "keyboard_profile.Json");
    document.SetLightInfo(LightInfo{});
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(ReadBytes(path), ReadBytes(kFixtures / "keyboard_profile.Json"));
}

TEST_F(ProfileDocumentTest, KeyboardCustomColoursAreRepairedGroupByGroup) {
    CKeyboardProfiledata document;
    const auto path = UseProfile(document, "keyboard_profile.Json");
    document.LoadSection(path);
    EXPECT_EQ(document.GetCustomGroupIndex(), 1);
    EXPECT_EQ(document.GetCustomLightColors(1, 4)[3], (KeyColor{4, 5, 6, 255}));

    const auto created = document.GetCustomLightColors(3, 5);
    EXPECT_EQ(created, std::vector<KeyColor>(5));
    const Json::Value& groups = document.Section()["CustomLightMode"]["LightColorInfo"];
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_TRUE(groups[2].isNull());
    ASSERT_EQ(groups[3].size(), 5u);
    EXPECT_EQ(groups[3][4]["Alpha"].asInt(), 0);
    // A group beyond any real one is refused rather than growing the file.
    EXPECT_EQ(document.GetCustomLightColors(1 << 30, 2).size(), 2u);
    EXPECT_EQ(groups.size(), 4u);
}

TEST_F(ProfileDocumentTest, MouseStagesAreTheProfilesOwnTruncatedAndFirstSelectedCorrectionCounts) {
    CMouseProfiledata document;
    const auto path = UseProfile(document, "mouse_profile.Json", "mouse_profile.Json");
    document.LoadSection(path);
    const auto six = document.GetDpiStages();
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(document.GetActiveStage(), 2);
    EXPECT_EQ(document.GetSystemStages().reportRateStep, 2);

    Json::Value fewer = Parsed(path);
    fewer["Device"][0]["DPIStages"]["StageDPIs"].resize(4);
    fewer["Device"][0]["DPIStages"]["StageDPIs"][0]["StageDPIX"] = 70000;
    fewer["Device"][0]["DPIStages"]["StageActive"] = 1;
    JsonFile::WriteJson(folder / "fewer.Json", fewer);
    document.LoadSection(folder / "fewer.Json");
    // The earlier profile's last two stages are not carried into this one.
    const auto four = document.GetDpiStages();
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0].dpiX, 4464);
    EXPECT_EQ(four[3], six[3]);
    EXPECT_EQ(document.GetActiveStage(), 1);

    const auto presets = document.GetCorrectInfo();
    ASSERT_EQ(presets.size(), 3u);
    const auto selected = std::find_if(presets.begin(), presets.end(),
                                       [](const CorrectInfoEntry& e) { return e.select != 0; });
    EXPECT_EQ(selected->name, "Low");
}

TEST_F(ProfileDocumentTest, HeadsetEqualiserPresetsMapAndRepair) {
    CRi6533Profiledata document;
    const auto path = UseProfile(document, "headset_profile.Json", "headset_profile.Json");
    document.LoadSection(path);
    EXPECT_EQ(document.GetEqValues(0), document.GetEqValues(1));
    EXPECT_EQ(document.GetEqValues(14), document.GetEqValues(1));
    EXPECT_EQ(document.GetEqValues(1)[9], 19);
    const Json::Value before = document.Section();
    EXPECT_TRUE(document.GetEqValues(13).empty());
    EXPECT_EQ(document.Section(), before);
    EXPECT_FALSE(document.SetEqValues(2, {1, 2, 3}));
    EXPECT_EQ(document.Section(), before);

    EXPECT_EQ(document.GetEqValues(5), std::vector<int>(10, 0));
    const Json::Value& presets = document.Section()["EQHzValueInfo"];
    ASSERT_EQ(presets.size(), 6u);
    EXPECT_TRUE(presets[4].isNull());
    ASSERT_EQ(presets[5].size(), 10u);
    EXPECT_EQ(presets[5][9]["value"].asInt(), 0);

    EXPECT_EQ(document.GetCustomEqValues(0)[0], -3);
    EXPECT_EQ(document.GetCustomEqNames(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(document.GetSystemSetStages().MicMoniterValue, -5);
}

TEST_F(ProfileDocumentTest, UserEffectStepsComeFromTheFileBesideTheLibrary) {
    WriteBytes(folder / "tevro_light.config",
               R"({"LightInfo": [[{"LightName": "Mine", "Guid": "abc"},
                                 {"LightName": "Escape", "Guid": "../abc"}]]})");
    WriteBytes(folder / "abc.light", R"({"LEDEffectList": [
        {"LEDREGMode": 1, "red": 511, "Time": 100, "Cyle": -2}, {"LEDSpeed": 3}]})");
    CBasicProfiledata document;
    document.SetLightLibraryPath(folder / "tevro_light.config");
    document.LoadLightLibrary(folder / "tevro_light.config");
    const auto steps = document.LoadLEDEffects(0);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].red, 255);
    EXPECT_EQ(steps[0].Time, 100);
    EXPECT_EQ(steps[0].Cyle, -2);
    EXPECT_EQ(steps[1].LEDSpeed, 3);

    // A Guid that leaves the folder, an effect past the library and no effect give no steps.
    EXPECT_TRUE(document.LoadLEDEffects(1).empty());
    EXPECT_TRUE(document.LoadLEDEffects(2).empty());
    EXPECT_TRUE(document.LoadLEDEffects(std::nullopt).empty());
}

}  // namespace
