// The macro store: library and event files, naming rules, import, delete with the key
// assignments of every profile, and what happens to files it cannot use.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "../support/TempFolder.h"
#include "macros/MacroEvent.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroReferences.h"
#include "platform/JsonFile.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/ProfileListStore.h"

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

Json::Value Event(int type, int button, const char* action, Json::Value delay) {
    Json::Value event;
    event["Type"] = type;
    event["Button"] = button;
    event["Action"] = action;
    event["Delay"] = delay;
    return event;
}

class MacroLibraryTest : public ::testing::Test {
protected:
    void AddNamed(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ASSERT_EQ(library.AddMacro(name).result, MacroStoreResult::Ok) << name;
        }
    }
    TempFolder folder;
    MacroLibrary library{folder.path()};
};

TEST_F(MacroLibraryTest, NewMacroTakesTheFirstFreeNumberWithoutRegardToCase) {
    AddNamed({"MACRO_1", "macro_3"});
    const MacroAdded added = library.NewMacro();
    EXPECT_EQ(added.result, MacroStoreResult::Ok);
    EXPECT_EQ(added.name, "macro_2");
    EXPECT_EQ(added.index, 2);
    EXPECT_EQ(library.NewMacro().name, "macro_4");
    EXPECT_EQ(library.MacroNames(),
              (std::vector<std::string>{"MACRO_1", "macro_3", "macro_2", "macro_4"}));
    // A new macro has no event file until its first save.
    EXPECT_FALSE(std::filesystem::exists(library.EventFilePath(2)));
}

TEST_F(MacroLibraryTest, FiftyMacrosIsTheLimit) {
    for (size_t i = 0; i < kMaxMacros; ++i) {
        ASSERT_EQ(library.NewMacro().result, MacroStoreResult::Ok);
    }
    WriteText(folder / "extra.mac", "{}");
    EXPECT_EQ(library.NewMacro().result, MacroStoreResult::LibraryFull);
    EXPECT_EQ(library.ImportMacro(folder / "extra.mac").result, MacroStoreResult::LibraryFull);
    EXPECT_EQ(library.Macros().size(), kMaxMacros);
}

TEST_F(MacroLibraryTest, MacrosMadeInOneMillisecondGetDistinctGuids) {
    const auto instant = std::chrono::system_clock::time_point(std::chrono::hours(500000));
    MacroLibrary sameInstant(folder.path(), [instant] { return instant; });
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(sameInstant.NewMacro().result, MacroStoreResult::Ok);
    }
    const auto macros = sameInstant.Macros();
    EXPECT_EQ(macros[0].guid, JsonFile::MakeTimeStamp(instant));
    EXPECT_NE(macros[0].guid, macros[1].guid);
    EXPECT_NE(macros[1].guid, macros[2].guid);
    EXPECT_NE(macros[0].guid, macros[2].guid);
}

TEST_F(MacroLibraryTest, ImportAppendsSuffixesToTheCandidateAndCopiesTheFile) {
    AddNamed({"Combo"});
    const std::string content =
        "{ \"Events\" : [ { \"Type\" : 10, \"Button\" : 4, \"Action\" : \"down\", "
        "\"Delay\" : \"12\" } ], \"MacroName\" : \"other\" }";
    WriteText(folder / "Combo.mac", content);
    const MacroAdded first = library.ImportMacro(folder / "Combo.mac");
    const MacroAdded second = library.ImportMacro(folder / "Combo.mac");
    EXPECT_EQ(first.name, "Combo_1");
    EXPECT_EQ(second.name, "Combo_1_2");
    EXPECT_EQ(ReadBytes(library.EventFilePath(1)), content);
    ASSERT_EQ(library.LoadEvents(1).size(), 1u);
    EXPECT_EQ(MacroEvent::FromJson(library.LoadEvents(1)[0]),
              (MacroEvent{kMacroEventKey, 4, true, 12}));
}

TEST_F(MacroLibraryTest, ImportRefusesWhatIsNoEventFile) {
    struct Case {
        const char* content;
        MacroStoreResult expected;
    };
    const Case cases[] = {
        {"not json at all", MacroStoreResult::ImportMalformed},
        {"[1, 2, 3]", MacroStoreResult::ImportMalformed},
        {"{ \"Events\" : 7 }", MacroStoreResult::ImportMalformed},
        {"{ \"Events\" : [ 1, \"x\", {} ] }", MacroStoreResult::Ok},
    };
    for (const Case& c : cases) {
        WriteText(folder / "in.mac", c.content);
        EXPECT_EQ(library.ImportMacro(folder / "in.mac").result, c.expected) << c.content;
    }
    EXPECT_EQ(library.ImportMacro({}).result, MacroStoreResult::ImportEmptyPath);
    EXPECT_EQ(library.ImportMacro(folder / "missing.mac").result,
              MacroStoreResult::ImportUnreadable);
    std::filesystem::create_directory(folder / "dir.mac");
    EXPECT_EQ(library.ImportMacro(folder / "dir.mac").result, MacroStoreResult::ImportUnreadable);
    WriteText(folder / "huge.mac",
              "{\"Events\":[]" + std::string(MacroLibrary::kMaxEventFileBytes, ' ') + "}");
    EXPECT_EQ(library.ImportMacro(folder / "huge.mac").result, MacroStoreResult::ImportTooLarge);
    // Only the accepted one is in the library, and its non-object events are skipped.
    ASSERT_EQ(library.Macros().size(), 1u);
    EXPECT_EQ(library.LoadEvents(0).size(), 1u);
}

TEST_F(MacroLibraryTest, RenameRefusesTakenAndBlankNames) {
    AddNamed({"one", "two"});
    EXPECT_EQ(library.RenameMacro(0, "ONE"), MacroStoreResult::NameTaken);
    EXPECT_EQ(library.RenameMacro(0, "Two"), MacroStoreResult::NameTaken);
    EXPECT_EQ(library.RenameMacro(0, " \t "), MacroStoreResult::NameBlank);
    EXPECT_EQ(library.RenameMacro(5, "five"), MacroStoreResult::NotFound);
    EXPECT_EQ(library.RenameMacro(0, " first "), MacroStoreResult::Ok);
    EXPECT_EQ(library.MacroNames(), (std::vector<std::string>{" first ", "two"}));
    EXPECT_EQ(library.FindMacro("TWO"), 1);
}

TEST_F(MacroLibraryTest, SaveNormalisesDelaysAndLoadGivesThemBack) {
    AddNamed({"m"});
    const std::vector<Json::Value> events = {
        Event(10, 4, "down", 0),       // a fresh recording's integer
        Event(10, 4, "up", "007"),     // leading zeros
        Event(1, 1, "down", "70000"),  // beyond 16 bits
        Event(1, 1, "up", ""),         // an emptied edit
        Event(5, 300, "down", "-5"),   // nonsense from a hand-edited file
    };
    ASSERT_EQ(library.SaveEvents(0, events), MacroStoreResult::Ok);
    const Json::Value saved = JsonFile::ReadJson(library.EventFilePath(0));
    EXPECT_EQ(saved["MacroName"].asString(), "m");
    EXPECT_EQ(saved["Guid"].asString(), library.Macros()[0].guid);
    EXPECT_EQ(saved["Version"].asInt(), 64);
    const char* delays[] = {"0", "7", "65535", "0", "0"};
    ASSERT_EQ(saved["Events"].size(), 5u);
    for (Json::ArrayIndex i = 0; i < 5; ++i) {
        EXPECT_EQ(saved["Events"][i]["Delay"], Json::Value(delays[i])) << i;
    }
    EXPECT_EQ(library.LoadEvents(0)[2]["Type"].asInt(), 1);

    ASSERT_EQ(library.SaveEvents(0, {}), MacroStoreResult::Ok);
    EXPECT_FALSE(JsonFile::ReadJson(library.EventFilePath(0)).isMember("Events"));
    EXPECT_TRUE(library.LoadEvents(0).empty());
}

TEST_F(MacroLibraryTest, ASaveReadsBackAsTheSameEvents) {
    // A member name with a NUL would come back cut short as "Type" after a save.
    const std::string content = std::string("{ \"Events\" : [ { \"Type") + '\0' +
                                "x\" : 5, \"Button\" : 4, \"Action\" : \"up\" } ] }";
    WriteText(folder / "odd.mac", content);
    ASSERT_EQ(library.ImportMacro(folder / "odd.mac").result, MacroStoreResult::Ok);
    const auto before = library.LoadEvents(0);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(library.SaveEvents(0, before), MacroStoreResult::Ok);
    const auto after = library.LoadEvents(0);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(MacroEvent::FromJson(after[0]), MacroEvent::FromJson(before[0]));
    EXPECT_EQ(MacroEvent::FromJson(after[0]).Type, 0);
}

TEST_F(MacroLibraryTest, AnUnusableLibraryIsSetAsideNotOverwritten) {
    const std::string broken = "{ \"MacroInfo\" : [ { \"MacroName\" : \"precious\" ";
    WriteText(library.LibraryPath(), broken);
    EXPECT_TRUE(library.Macros().empty());
    ASSERT_EQ(library.NewMacro().result, MacroStoreResult::Ok);
    EXPECT_EQ(library.MacroNames(), std::vector<std::string>{"macro_1"});
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".bak") {
            ++backups;
            EXPECT_EQ(ReadBytes(entry.path()), broken);
        }
    }
    EXPECT_EQ(backups, 1);
}

TEST_F(MacroLibraryTest, AHostileLibraryNeverNamesAFileOutsideItsFolder) {
    WriteText(library.LibraryPath(),
              "{ \"MacroInfo\" : [ { \"MacroName\" : \"a\", \"Guid\" : \"../escape\" }, 5, "
              "{ \"MacroName\" : 7, \"Guid\" : \"ok\" } ] }");
    WriteText(folder.path().parent_path() / "escape.mac", "{}");
    EXPECT_TRUE(library.EventFilePath(0).empty());
    EXPECT_TRUE(library.EventFilePath(1).empty());
    EXPECT_EQ(library.EventFilePath(2), folder / "ok.mac");
    EXPECT_EQ(library.MacroNames(), (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(library.DeleteMacro(0), MacroStoreResult::Ok);
    EXPECT_TRUE(std::filesystem::exists(folder.path().parent_path() / "escape.mac"));
    std::filesystem::remove(folder.path().parent_path() / "escape.mac");
    EXPECT_EQ(library.Macros().size(), 2u);
}

TEST_F(MacroLibraryTest, DeleteRemovesTheEventFileAndExportCopiesIt) {
    AddNamed({"a", "b"});
    ASSERT_EQ(library.SaveEvents(1, {Event(10, 5, "down", "3")}), MacroStoreResult::Ok);
    const auto eventFile = library.EventFilePath(1);
    ASSERT_EQ(library.ExportMacro(1, folder / "out.mac"), MacroStoreResult::Ok);
    EXPECT_EQ(ReadBytes(folder / "out.mac"), ReadBytes(eventFile));
    // A macro never saved exports as an empty macro that imports again.
    ASSERT_EQ(library.ExportMacro(0, folder / "empty.mac"), MacroStoreResult::Ok);
    EXPECT_EQ(library.ImportMacro(folder / "empty.mac").result, MacroStoreResult::Ok);

    ASSERT_EQ(library.DeleteMacro(1), MacroStoreResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(eventFile));
    EXPECT_EQ(library.MacroNames(), (std::vector<std::string>{"a", "empty"}));
    ASSERT_EQ(library.DeleteMacro(0), MacroStoreResult::Ok);
    ASSERT_EQ(library.DeleteMacro(0), MacroStoreResult::Ok);
    const Json::Value root = JsonFile::ReadJson(library.LibraryPath());
    EXPECT_TRUE(root["MacroInfo"].isArray());
    EXPECT_EQ(root["MacroInfo"].size(), 0u);
    EXPECT_EQ(library.DeleteMacro(0), MacroStoreResult::NotFound);
}

KeyListEntry Key(uint16_t index, KeyFunction assignment) {
    return {index, assignment, index,
            KeyFunction{kFunctionKeyboard, 0, static_cast<uint8_t>(index)}};
}

TEST(MacroReferencesTest, DeletingShiftsLaterMacrosAndResetsTheDeletedOnesKeys) {
    std::vector<KeyListEntry> keys = {
        Key(0, {kFunctionMacroMode, 0, 1}),   Key(1, {kFunctionMacroMode, 1, 0}),
        Key(2, {kFunctionMacroRepeat, 2, 5}), Key(3, {kFunctionMacroMode, 3, 2}),
        Key(4, {kFunctionMacroRepeat, 4, 9}), Key(5, {kFunctionKeyboard, 0, 2}),
    };
    EXPECT_TRUE(UsesMacro(keys, 2));
    ASSERT_TRUE(FixMacroReferences(keys, 2));
    EXPECT_EQ(keys[0].assignment, (KeyFunction{kFunctionMacroMode, 0, 1}));
    EXPECT_EQ(keys[1].assignment, (KeyFunction{kFunctionMacroMode, 1, 0}));
    EXPECT_EQ(keys[2].assignment, keys[2].defaultAssignment);
    EXPECT_EQ(keys[3].assignment, (KeyFunction{kFunctionMacroMode, 2, 2}));
    EXPECT_EQ(keys[4].assignment, (KeyFunction{kFunctionMacroRepeat, 3, 9}));
    EXPECT_EQ(keys[5].assignment, (KeyFunction{kFunctionKeyboard, 0, 2}));
    EXPECT_FALSE(UsesMacro(keys, 4));
    EXPECT_FALSE(FixMacroReferences(keys, 7));
}

TEST(MacroReferencesTest, EveryStoredProfileIsRewrittenExceptTheSkippedOne) {
    TempFolder folder;
    const auto defaultProfile =
        std::filesystem::path(MOSKERAL_SOURCE_DIR) / "data/DefaultData/keyboard.Json";
    CProfileListStore list;
    list.SetPaths(folder.path(), defaultProfile);
    ASSERT_EQ(list.InitProfileList(), ProfileListResult::Ok);
    ASSERT_EQ(list.NewProfile(), ProfileListResult::Ok);
    ASSERT_EQ(list.NewProfile(), ProfileListResult::Ok);
    ASSERT_EQ(list.GetProfileCount(), 3);
    const KeyFunction playsMacro3{kFunctionMacroMode, 3, 0};
    for (int i = 0; i < 3; ++i) {
        CBasicProfiledata profile;
        profile.SetDefaultProfilePath(defaultProfile);
        profile.SetProfilePath(list.GetProfilePathAt(i));
        profile.LoadSection(list.GetProfilePathAt(i));
        auto keys = profile.GetKeyList();
        ASSERT_GT(keys.size(), 2u);
        keys[1].assignment = playsMacro3;
        profile.SetKeyList(keys);
        ASSERT_TRUE(profile.Save());
    }
    const ProfileReferenceFix fix =
        FixMacroReferencesInProfiles(folder.path(), defaultProfile, 1, list.GetProfilePathAt(0));
    EXPECT_EQ(fix.profilesChanged, 2u);
    EXPECT_EQ(fix.profilesFailed, 0u);
    for (int i = 0; i < 3; ++i) {
        CBasicProfiledata profile;
        profile.SetDefaultProfilePath(defaultProfile);
        profile.SetProfilePath(list.GetProfilePathAt(i));
        profile.LoadSection(list.GetProfilePathAt(i));
        const KeyFunction expected = i == 0 ? playsMacro3 : KeyFunction{kFunctionMacroMode, 2, 0};
        EXPECT_EQ(profile.GetKeyList()[1].assignment, expected) << i;
    }
}

}  // namespace
