#include "profiles/ProfileListStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "platform/JsonFile.h"

namespace {

ino_t ReadInode(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

const std::filesystem::path kProfileFixtures = std::filesystem::path(MOSKERAL_TEST_FIXTURES) / "profiles";
const std::filesystem::path kDefaultProfile = kProfileFixtures / "keyboard_default.Json";

class ProfileListStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dataFolder);
        store.SetPaths(dataFolder, kDefaultProfile);
        ASSERT_EQ(store.InitProfileList(), ProfileListResult::Ok);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : store.Entries()) {
            names.push_back(entry.name);
        }
        return names;
    }
    Json::Value List() const { return JsonFile::ReadJson(dataFolder / "ProfileList.ini"); }
    void AddNamed(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            ASSERT_EQ(store.NewProfile(name), ProfileListResult::Ok) << name;
        }
    }

    TempFolder folder;
    std::filesystem::path dataFolder = folder / "keyboard";
    TempFolder elsewhere;
    CProfileListStore store;
};

TEST_F(ProfileListStoreTest, FirstStartListsOneProfileMadeFromTheDefault) {
    const Json::Value list = List();
    ASSERT_EQ(list["profilelist"].size(), 1u);
    const Json::Value& entry = list["profilelist"][0];
    EXPECT_EQ(entry["profilename"].asString(), "Profile1");
    EXPECT_EQ(entry["profileislink"].asInt(), 0);
    EXPECT_EQ(entry["profilelinkmame"].asString(), "");
    EXPECT_EQ(list["profileselect"].asInt(), 0);
    EXPECT_EQ(store.GetCurrentProfileId(), entry["profileUUID"].asString());

    Json::Value expected = JsonFile::ReadJson(kDefaultProfile);
    expected["profilename"] = "Profile1";
    expected["profileUUID"] = entry["profileUUID"];
    EXPECT_EQ(JsonFile::ReadJson(store.GetProfilePathAt(0)), expected);
}

TEST_F(ProfileListStoreTest, NewNamesSkipTakenNamesCaseInsensitivelyUpToFifty) {
    ASSERT_EQ(store.NewProfile(), ProfileListResult::Ok);
    ASSERT_EQ(store.NewProfile(), ProfileListResult::Ok);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile1", "profile2", "profile3"}));
    EXPECT_EQ(List()["profileselect"].asInt(), 2);
    EXPECT_EQ(store.GetSelectedIndex(), 0);
    EXPECT_EQ(store.NewProfile("PROFILE2"), ProfileListResult::NameTaken);
    EXPECT_EQ(store.NewProfile("  "), ProfileListResult::NameBlank);

    while (store.GetProfileCount() < 50) {
        ASSERT_EQ(store.NewProfile(), ProfileListResult::Ok);
    }
    const auto before = FolderSnapshot(dataFolder);
    EXPECT_EQ(before.size(), 51u);
    EXPECT_EQ(store.NewProfile(), ProfileListResult::LimitReached);
    EXPECT_EQ(store.CopyProfile(), ProfileListResult::LimitReached);
    EXPECT_EQ(FolderSnapshot(dataFolder), before);
}

TEST_F(ProfileListStoreTest, IdentifiersMadeWithinOneMillisecondStayDistinct) {
    const auto instant = std::chrono::system_clock::now();
    int calls = 0;
    CProfileListStore sameTime([&] {
        // The same millisecond for the first few readings, as on a fast machine.
        return instant + std::chrono::milliseconds(++calls / 4);
    });
    TempFolder local;
    sameTime.SetPaths(local.path(), kDefaultProfile);
    ASSERT_EQ(sameTime.InitProfileList(), ProfileListResult::Ok);
    ASSERT_EQ(sameTime.NewProfile(), ProfileListResult::Ok);
    ASSERT_EQ(sameTime.CopyProfileAt(1), ProfileListResult::Ok);
    const auto entries = sameTime.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NE(entries[0].identifier, entries[1].identifier);
    EXPECT_NE(entries[1].identifier, entries[2].identifier);
    EXPECT_NE(entries[0].identifier, entries[2].identifier);
    EXPECT_EQ(FolderSnapshot(local.path()).size(), 4u);
}

TEST_F(ProfileListStoreTest, DeletingMovesTheSelectionAndRemovesTheRightFile) {
    struct Case {
        int selected;
        int deleted;
        int selection;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {0, 0, 0, {"B", "C"}},
        {2, 2, 1, {"A", "B"}},
        {1, 1, 0, {"A", "C"}},
        {2, 0, 1, {"B", "C"}},
    };
    for (const auto& c : cases) {
        TempFolder local;
        CProfileListStore list;
        list.SetPaths(local.path(), kDefaultProfile);
        ASSERT_EQ(list.InitProfileList(), ProfileListResult::Ok);
        ASSERT_EQ(list.RenameProfile("A"), ProfileListResult::Ok);
        ASSERT_EQ(list.NewProfile("B"), ProfileListResult::Ok);
        ASSERT_EQ(list.NewProfile("C"), ProfileListResult::Ok);
        ASSERT_EQ(list.SelectProfile(c.selected), ProfileListResult::Ok);
        const auto deletedFile = list.GetProfilePathAt(c.deleted);

        ASSERT_EQ(list.DeleteProfileAt(c.deleted), ProfileListResult::Ok);
        EXPECT_FALSE(std::filesystem::exists(deletedFile));
        std::vector<std::string> names;
        for (const auto& entry : list.Entries()) {
            names.push_back(entry.name);
            EXPECT_TRUE(std::filesystem::exists(local / (entry.identifier + ".Json")));
        }
        EXPECT_EQ(names, c.remaining);
        EXPECT_EQ(JsonFile::ReadJson(local / "ProfileList.ini")["profileselect"].asInt(),
                  c.selection);
        EXPECT_EQ(list.GetSelectedIndex(), c.selection);
    }
    EXPECT_EQ(store.DeleteProfile(), ProfileListResult::LastProfile);
    EXPECT_EQ(store.GetProfileCount(), 1);
}

TEST_F(ProfileListStoreTest, CopiesAndImportsGetNamesThatAreNotTaken) {
    ASSERT_EQ(store.RenameProfile("A"), ProfileListResult::Ok);
    ASSERT_EQ(store.CopyProfile(), ProfileListResult::Ok);
    ASSERT_EQ(store.CopyProfile(), ProfileListResult::Ok);
    std::filesystem::copy_file(kProfileFixtures / "keyboard_profile.Json", elsewhere / "Gaming.json");
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(store.ImportProfile(elsewhere / "Gaming.json"), ProfileListResult::Ok);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A copy", "A copy copy", "Gaming",
                                                 "Gaming(1)", "Gaming(1)(2)"}));
    const Json::Value imported = JsonFile::ReadJson(store.GetProfilePathAt(5));
    EXPECT_EQ(imported["profilename"].asString(), "Gaming(1)(2)");
    EXPECT_EQ(imported["profileUUID"].asString(), store.Entries()[5].identifier);
    EXPECT_EQ(imported["Device"],
              JsonFile::ReadJson(kProfileFixtures / "keyboard_profile.Json")["Device"]);
    const Json::Value copied = JsonFile::ReadJson(store.GetProfilePathAt(1));
    EXPECT_EQ(copied["profilename"].asString(), "A copy");
    EXPECT_EQ(copied["Device"], JsonFile::ReadJson(store.GetProfilePathAt(0))["Device"]);
}

TEST_F(ProfileListStoreTest, RefusedImportsChangeNothing) {
    const Json::Value good = JsonFile::ReadJson(kProfileFixtures / "keyboard_profile.Json");
    auto variant = [&](auto change) {
        Json::Value value = good;
        change(value);
        return JsonFile::StyledText(value);
    };
    struct Case {
        const char* name;
        std::string content;
        ProfileListResult result;
    };
    const Case cases[] = {
        {"broken", "{\"Device\": [", ProfileListResult::ImportMalformed},
        {"empty", "", ProfileListResult::ImportMalformed},
        {"array", "[1]", ProfileListResult::ImportMalformed},
        {"unnamed", variant([](Json::Value& v) { v.removeMember("profilename"); }),
         ProfileListResult::ImportMalformed},
        {"nosection", variant([](Json::Value& v) { v["Device"] = Json::arrayValue; }),
         ProfileListResult::ImportMalformed},
        {"mouse", ReadBytes(kProfileFixtures / "mouse_profile.Json"), ProfileListResult::ImportWrongKind},
        {"headset", variant([](Json::Value& v) {
             v["Device"][0] = JsonFile::ReadJson(kProfileFixtures / "headset_profile.Json")["Device"][0];
         }),
         ProfileListResult::ImportWrongKind},
        {"fewkeys", variant([](Json::Value& v) { v["Device"][0]["KeyList"].resize(1); }),
         ProfileListResult::ImportWrongKind},
        {"keytype", variant([](Json::Value& v) { v["Device"][0]["KeyList"] = Json::objectValue; }),
         ProfileListResult::ImportWrongType},
        {"lighttype", variant([](Json::Value& v) { v["Device"][0]["LightInfo"] = "red"; }),
         ProfileListResult::ImportWrongType},
        {"selectitem300",
         variant([](Json::Value& v) { v["Device"][0]["LightInfo"]["SelectItem"] = 300; }),
         ProfileListResult::ImportOutOfRange},
        {"negativecolour", variant([](Json::Value& v) {
             v["Device"][0]["CustomLightMode"]["LightColorInfo"][0][0]["Red"] = -1;
         }),
         ProfileListResult::ImportOutOfRange},
        {"polling7",
         variant([](Json::Value& v) { v["Device"][0]["SystemStages"]["PollingRate"] = 7; }),
         ProfileListResult::ImportOutOfRange},
        {"hugeassignment", variant([](Json::Value& v) {
             v["Device"][0]["KeyList"][2]["Assignment"] = Json::UInt64(1) << 63;
         }),
         ProfileListResult::ImportOutOfRange},
        {"textspeed", variant([](Json::Value& v) { v["Device"][0]["LightInfo"]["Speed"] = "3"; }),
         ProfileListResult::ImportWrongType},
        {"fractionlight",
         variant([](Json::Value& v) { v["Device"][0]["LightList"][1]["LEDBrightness"] = 2.5; }),
         ProfileListResult::ImportWrongType},
        {"keyentrytype", variant([](Json::Value& v) { v["Device"][0]["KeyList"][0] = 7; }),
         ProfileListResult::ImportWrongType},
        {"huge", variant([](Json::Value& v) {
             v["Padding"] = std::string(CProfileListStore::kMaxImportBytes, ' ');
         }),
         ProfileListResult::ImportTooLarge},
    };
    ASSERT_EQ(store.NewProfile(), ProfileListResult::Ok);
    const auto before = FolderSnapshot(dataFolder);
    for (const auto& c : cases) {
        const auto source = elsewhere / (std::string(c.name) + ".json");
        WriteBytes(source, c.content);
        EXPECT_EQ(store.ImportProfile(source), c.result) << c.name;
        EXPECT_EQ(FolderSnapshot(dataFolder), before) << c.name;
    }
    EXPECT_EQ(store.ImportProfile(elsewhere / "absent.json"), ProfileListResult::ImportUnreadable);
    EXPECT_EQ(FolderSnapshot(dataFolder), before);
}

TEST_F(ProfileListStoreTest, ARefusedImportNamesTheSettingAndItsRange) {
    Json::Value profile = JsonFile::ReadJson(kProfileFixtures / "keyboard_profile.Json");
    profile["Device"][0]["LightInfo"]["SelectItem"] = 300;
    JsonFile::WriteJson(elsewhere / "wrapped.json", profile);
    ASSERT_EQ(store.ImportProfile(elsewhere / "wrapped.json"), ProfileListResult::ImportOutOfRange);
    EXPECT_EQ(store.LastProblem(), "LightInfo.SelectItem is 300, not a whole number from 0 to 255");

    profile["Device"][0]["LightInfo"]["SelectItem"] = 255;
    profile["Device"][0]["KeyList"][3]["Assignment"] = "F1";
    JsonFile::WriteJson(elsewhere / "typed.json", profile);
    ASSERT_EQ(store.ImportProfile(elsewhere / "typed.json"), ProfileListResult::ImportWrongType);
    EXPECT_EQ(store.LastProblem(), "KeyList[3].Assignment is text, where a number belongs");

    // Values at the ends of their ranges, nulls and unknown members are taken as they are.
    profile["Device"][0]["KeyList"][3]["Assignment"] = 0xFFFFFF;
    profile["Device"][0]["LightInfo"]["Red"] = Json::Value();
    profile["Device"][0]["FutureSetting"] = "kept";
    JsonFile::WriteJson(elsewhere / "edges.json", profile);
    ASSERT_EQ(store.ImportProfile(elsewhere / "edges.json"), ProfileListResult::Ok);
    EXPECT_EQ(store.LastProblem(), "");
    EXPECT_EQ(JsonFile::ReadJson(store.GetProfilePathAt(1))["Device"], profile["Device"]);
}

TEST_F(ProfileListStoreTest, NamesAreNeitherBlankNorHoldControlCharacters) {
    const struct {
        std::string name;
        ProfileListResult result;
    } cases[] = {
        {"", ProfileListResult::NameBlank},
        {" \t", ProfileListResult::NameBlank},
        {"two\nlines", ProfileListResult::NameInvalid},
        {"bell\a", ProfileListResult::NameInvalid},
        {std::string("nul\0in", 6), ProfileListResult::NameInvalid},
        {"del\x7f", ProfileListResult::NameInvalid},
    };
    const auto before = FolderSnapshot(dataFolder);
    for (const auto& c : cases) {
        EXPECT_EQ(store.NewProfile(c.name), c.result) << c.name;
        EXPECT_EQ(store.RenameProfile(c.name), c.result) << c.name;
    }
    EXPECT_EQ(FolderSnapshot(dataFolder), before);
    EXPECT_EQ(store.NewProfile("Ünïcode ok"), ProfileListResult::Ok);

    // A file name may hold what a profile name may not: the imported profile's name is cleaned.
    std::filesystem::copy_file(kProfileFixtures / "keyboard_profile.Json", elsewhere / "tab\there.json");
    ASSERT_EQ(store.ImportProfile(elsewhere / "tab\there.json"), ProfileListResult::Ok);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile1", "Ünïcode ok", "tab_here"}));
}

TEST_F(ProfileListStoreTest, RenameChecksBlankAndOtherNamesAndRenamesTheFile) {
    ASSERT_EQ(store.NewProfile("Other"), ProfileListResult::Ok);
    EXPECT_EQ(store.RenameProfile("  "), ProfileListResult::NameBlank);
    EXPECT_EQ(store.RenameProfile("oTHER"), ProfileListResult::NameTaken);
    EXPECT_EQ(store.RenameProfile("Profile1"), ProfileListResult::Ok);
    EXPECT_EQ(store.RenameProfile("游戏"), ProfileListResult::Ok);
    EXPECT_EQ(Names(), (std::vector<std::string>{"游戏", "Other"}));
    EXPECT_EQ(JsonFile::ReadJson(store.GetProfilePathAt(0))["profilename"].asString(), "游戏");
}

TEST_F(ProfileListStoreTest, ResetRestoresTheDefaultKeepingNameIdentifierAndCustomEqualiser) {
    const auto path = store.GetProfilePathAt(0);
    Json::Value edited = JsonFile::ReadJson(path);
    edited["Device"][0]["LightInfo"]["SelectItem"] = 17;
    edited["Device"][0]["CustomEQNameInfo"][0]["Name"] = "Mine";
    JsonFile::WriteJson(path, edited);

    ASSERT_EQ(store.ResetProfile(), ProfileListResult::Ok);
    const Json::Value reset = JsonFile::ReadJson(path);
    const Json::Value defaults = JsonFile::ReadJson(kDefaultProfile);
    EXPECT_EQ(reset["Device"][0]["LightInfo"], defaults["Device"][0]["LightInfo"]);
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"].asString(), "Mine");
    EXPECT_FALSE(reset["Device"][0].isMember("CustomEQHzValueInfo"));
    EXPECT_EQ(reset["profilename"].asString(), "Profile1");
    EXPECT_EQ(reset["profileUUID"].asString(), store.GetCurrentProfileId());
}

TEST_F(ProfileListStoreTest, ExportWritesTheProfileAndRefusesAnUnreadableOne) {
    ASSERT_EQ(store.ExportProfile(elsewhere / "out.json"), ProfileListResult::Ok);
    EXPECT_EQ(ReadBytes(elsewhere / "out.json"), ReadBytes(store.GetProfilePathAt(0)));
    WriteBytes(store.GetProfilePathAt(0), "not json");
    EXPECT_EQ(store.ExportProfile(elsewhere / "bad.json"), ProfileListResult::ProfileUnreadable);
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "bad.json"));
}

TEST_F(ProfileListStoreTest, ExportReplacesOnlyAPlainFileAndOnlyWhenAsked) {
    const std::string profile = ReadBytes(store.GetProfilePathAt(0));
    WriteBytes(elsewhere / "mine.json", "the user's own file");
    EXPECT_EQ(store.ExportProfile(elsewhere / "mine.json"), ProfileListResult::ExportTargetExists);
    EXPECT_EQ(ReadBytes(elsewhere / "mine.json"), "the user's own file");
    EXPECT_EQ(store.ExportProfile(elsewhere / "mine.json", true), ProfileListResult::Ok);
    EXPECT_EQ(ReadBytes(elsewhere / "mine.json"), profile);

    // Links (to a file or to nothing), devices and folders are neither replaced nor written
    // through, even when replacing is asked for.
    WriteBytes(elsewhere / "victim", "precious");
    std::filesystem::create_symlink(elsewhere / "victim", elsewhere / "link.json");
    std::filesystem::create_symlink(elsewhere / "absent", elsewhere / "dangling.json");
    std::filesystem::create_directory(elsewhere / "folder.json");
    const std::filesystem::path unsafe[] = {elsewhere / "link.json", elsewhere / "dangling.json",
                                            elsewhere / "folder.json", "/dev/null"};
    const auto before = FolderSnapshot(elsewhere.path());
    for (const auto& target : unsafe) {
        for (const bool replace : {false, true}) {
            EXPECT_EQ(store.ExportProfile(target, replace), ProfileListResult::ExportTargetUnsafe)
                << target << replace;
        }
    }
    EXPECT_EQ(FolderSnapshot(elsewhere.path()), before);
    EXPECT_TRUE(std::filesystem::is_symlink(elsewhere / "link.json"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "absent"));

    // The program's own files are not export targets.
    const auto data = FolderSnapshot(dataFolder);
    EXPECT_EQ(store.ExportProfile(dataFolder / "ProfileList.ini", true),
              ProfileListResult::ExportTargetUnsafe);
    EXPECT_EQ(FolderSnapshot(dataFolder), data);

    // Nothing is left beside the target when the write cannot be made.
    EXPECT_EQ(store.ExportProfile(elsewhere / "missing" / "out.json"),
              ProfileListResult::WriteFailed);
    EXPECT_EQ(FolderSnapshot(elsewhere.path()), before);
}

TEST_F(ProfileListStoreTest, ReadingTheListWritesNothing) {
    ASSERT_EQ(store.NewProfile("Second"), ProfileListResult::Ok);
    ASSERT_EQ(store.SelectProfile(1), ProfileListResult::Ok);
    const auto listInode = [&] { return ReadInode(dataFolder / "ProfileList.ini"); };
    const auto inode = listInode();
    const auto before = FolderSnapshot(dataFolder);

    CProfileListStore reader;
    reader.SetPaths(dataFolder, kDefaultProfile);
    ASSERT_EQ(reader.OpenProfileList(), ProfileListResult::Ok);
    EXPECT_EQ(reader.GetSelectedIndex(), 1);
    EXPECT_EQ(reader.GetCurrentProfileId(), store.Entries()[1].identifier);
    EXPECT_EQ(reader.GetProfileCount(), 2);
    EXPECT_EQ(reader.FindProfile("second"), 1);
    EXPECT_EQ(reader.ExportProfileAt(1, elsewhere / "out.json"), ProfileListResult::Ok);
    // Selecting what is selected, or starting the list again, rewrites nothing either.
    EXPECT_EQ(reader.SelectProfile(1), ProfileListResult::Ok);
    EXPECT_EQ(reader.InitProfileList(), ProfileListResult::Ok);
    EXPECT_EQ(listInode(), inode);
    EXPECT_EQ(FolderSnapshot(dataFolder), before);

    // A list with an unusable entry is read without it, and left for a writer to repair.
    Json::Value list = List();
    list["profilelist"].append("text");
    JsonFile::WriteJson(dataFolder / "ProfileList.ini", list);
    const auto damaged = FolderSnapshot(dataFolder);
    EXPECT_EQ(reader.GetProfileCount(), 2);
    EXPECT_EQ(FolderSnapshot(dataFolder), damaged);

    TempFolder empty;
    CProfileListStore none;
    none.SetPaths(empty / "keyboard", kDefaultProfile);
    EXPECT_EQ(none.OpenProfileList(), ProfileListResult::NotFound);
    EXPECT_TRUE(FolderSnapshot(empty.path()).empty());
}

TEST_F(ProfileListStoreTest, UnusableListEntriesAreDroppedOnlyAfterABackup) {
    WriteBytes(folder / "victim", "precious");
    Json::Value list = List();
    Json::Value escape;
    escape["profilename"] = "Escape";
    escape["profileUUID"] = "../victim";
    list["profilelist"].append(escape);
    list["profilelist"].append(list["profilelist"][0]);  // same identifier twice
    list["profilelist"].append("text");
    JsonFile::WriteJson(dataFolder / "ProfileList.ini", list);
    const std::string written = ReadBytes(dataFolder / "ProfileList.ini");

    EXPECT_EQ(store.GetProfileCount(), 1);
    EXPECT_EQ(store.DeleteProfileAt(1), ProfileListResult::NotFound);
    EXPECT_EQ(ReadBytes(folder / "victim"), "precious");
    int backups = 0;
    for (const auto& [name, bytes] : FolderSnapshot(dataFolder)) {
        if (name.ends_with(".bak")) {
            ++backups;
            EXPECT_EQ(bytes, written);
        }
    }
    EXPECT_EQ(backups, 1);
}

TEST_F(ProfileListStoreTest, MalformedListIsSetAsideAndStartsAfresh) {
    WriteBytes(dataFolder / "ProfileList.ini", "{\"profilelist\": [");
    CProfileListStore again;
    again.SetPaths(dataFolder, kDefaultProfile);
    ASSERT_EQ(again.InitProfileList(), ProfileListResult::Ok);
    EXPECT_EQ(again.GetProfileCount(), 1);
    EXPECT_EQ(FolderSnapshot(dataFolder).size(), 4u);  // old profile, its backup list, new pair
}

}  // namespace
