#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../support/TempFolder.h"
#include "platform/JsonFile.h"
#include "platform/SettingsStore.h"

namespace {

class DataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveVariable("HOME", savedHome_);
        saveVariable("XDG_DATA_HOME", savedDataHome_);
    }
    void TearDown() override {
        restore("HOME", savedHome_);
        restore("XDG_DATA_HOME", savedDataHome_);
    }
    static void saveVariable(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name)) {
            into = value;
        }
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    TempFolder home;
    std::optional<std::string> savedHome_;
    std::optional<std::string> savedDataHome_;
};

TEST_F(DataFoldersTest, DeviceFolderIsCreatedInsideTheProductFolder) {
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const auto keyboard = DataFolders::DeviceDataFolder("keyboard");
    EXPECT_EQ(keyboard, home.path() / "DRAVUN MOSKERAL Device" / "keyboard");
    EXPECT_TRUE(std::filesystem::is_directory(keyboard));
    EXPECT_NE(DataFolders::DeviceDataFolder("MousePad"), keyboard);
    EXPECT_TRUE(DataFolders::DeviceDataFolder("../escape").empty());
    EXPECT_TRUE(DataFolders::DeviceDataFolder("").empty());
}

TEST_F(DataFoldersTest, RelativeDataHomeFallsBackToHome) {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(DataFolders::ProductDataFolder(),
              home.path() / ".local" / "share" / "DRAVUN MOSKERAL Device");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolders::UserDataHome(), home.path() / ".local" / "share");
}

TEST_F(DataFoldersTest, DefaultProfileIsTheFamilyFileInDefaultData) {
    EXPECT_EQ(DataFolders::DefaultProfileFile("HD"),
              DataFolders::ProgramFolder() / "DefaultData" / "HD.Json");
}

// A build tree keeps its data beside the program; an installed copy under any prefix finds it in
// that prefix's share folder, whatever prefix was configured.
TEST(ProgramFolderTest, DataBesideTheProgramElseInTheSharedFolderOfItsPrefix) {
    TempFolder prefix;
    const auto bin = prefix / "bin";
    const auto shared = prefix.path() / "share" / "dravun-moskeral";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(shared / "skin");
    EXPECT_EQ(DataFolders::ProgramFolderFor(bin), shared);

    std::filesystem::create_directories(bin / "DefaultData");
    EXPECT_EQ(DataFolders::ProgramFolderFor(bin), bin);
}

TEST(SettingsStoreTest, MissingValuesReadAsDefaultsAndWritesKeepOtherMembers) {
    TempFolder folder;
    const SettingsStore store(folder / "settings.json");
    EXPECT_FALSE(store.Language().has_value());
    EXPECT_EQ(store.DisplayVersion(), 0u);

    WriteBytes(folder / "settings.json", R"({"DisplayVersion": 258, "Other": "kept"})");
    ASSERT_TRUE(store.SetLanguage(2052));
    EXPECT_EQ(store.Language(), 2052u);
    EXPECT_EQ(store.DisplayVersion(), 258u);
    EXPECT_EQ(JsonFile::ReadJson(folder / "settings.json")["Other"].asString(), "kept");
}

TEST(SettingsStoreTest, ValuesOfTheWrongTypeReadAsMissing) {
    TempFolder folder;
    WriteBytes(folder / "settings.json", R"({"LANGUAGE": "2052", "DisplayVersion": -1})");
    const SettingsStore store(folder / "settings.json");
    EXPECT_FALSE(store.Language().has_value());
    EXPECT_EQ(store.DisplayVersion(), 0u);
}

}  // namespace
