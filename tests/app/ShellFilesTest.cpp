// The shell's small files: the language list and the stored choice, the skin record
// ("main.ini") and the desktop's autostart entry.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../support/TempFolder.h"
#include "app/Autostart.h"
#include "app/LanguageList.h"
#include "app/SkinRecord.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LanguageList, TheStoredIdChoosesTheLanguageAndAnythingElseTheFirst) {
    const LanguageList list({{"en", "lan_en.xml", "language_english_text", 1033},
                             {"zh_CN", "lan_cn.xml", "language_chinese_text", 2052}});
    EXPECT_EQ(list.IndexForStoredId(2052), 1);
    EXPECT_EQ(list.IndexForStoredId(1033), 0);
    EXPECT_EQ(list.IndexForStoredId(std::nullopt), 0);
    EXPECT_EQ(list.IndexForStoredId(7), 0);
    // Nothing stored reads as 520, so a language with that ID is the first start's choice.
    const LanguageList odd({{"en", "a.xml", "x", 1}, {"xx", "b.xml", "y", 520}});
    EXPECT_EQ(odd.IndexForStoredId(std::nullopt), 1);
    // Beyond the list: no name, no file, ID 0.
    const LanguageEntry beyond = list.At(5);
    EXPECT_TRUE(beyond.name.empty());
    EXPECT_TRUE(beyond.file.empty());
    EXPECT_EQ(beyond.id, 0);
}

TEST(LanguageList, AFileThatIsNotAListGivesNoLanguages) {
    TempFolder folder;
    const auto file = folder.path() / "Language.config";
    for (const char* text : {"", "[1,2]", "{\"Language\": 5}", "not json"}) {
        std::ofstream(file) << text;
        const LanguageList list(file);
        EXPECT_TRUE(list.Entries().empty()) << text;
        EXPECT_EQ(list.IndexForStoredId(2052), 0) << text;
    }
    EXPECT_TRUE(LanguageList(folder.path() / "missing").Entries().empty());
}

TEST(SkinRecord, EachChoiceIsReadBackAndTheLookIsKeptBesideIt) {
    TempFolder folder;
    const SkinRecord record(folder.path() / "main.ini");
    EXPECT_FALSE(record.Background().has_value());
    EXPECT_TRUE(record.Look().empty());

    ASSERT_TRUE(record.WriteLook("light"));
    const SkinChoice choices[] = {
        {SkinChoice::Kind::Image, "common/skin/skin_1.png", 0},
        {SkinChoice::Kind::Colour, {}, 0xFF10233D},
        {SkinChoice::Kind::Reset, "common/background.png", 0},
    };
    for (const SkinChoice& choice : choices) {
        ASSERT_TRUE(record.WriteBackground(choice));
        const auto read = record.Background();
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, choice.kind);
        EXPECT_EQ(read->image, choice.image);
        EXPECT_EQ(read->colour, choice.colour);
        EXPECT_EQ(record.Look(), "light");
    }
    const std::string text = ReadAll(folder.path() / "main.ini");
    EXPECT_NE(text.find("[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n"), std::string::npos)
        << text;
}

TEST(SkinRecord, ARecordThatMakesNoSenseIsIgnored) {
    TempFolder folder;
    const auto file = folder.path() / "main.ini";
    const SkinRecord record(file);
    for (const char* text : {"[SKINIMAGE]\nFLAGS=1\n", "[OTHER]\nFLAGS=1\nIMAGE=a.png\n",
                             "[SKINIMAGE]\nFLAGS=2\nCOLOR=#12\n", "[SKINIMAGE]\nFLAGS=7\nIMAGE=a\n",
                             "garbage without lines"}) {
        std::ofstream(file) << text;
        EXPECT_FALSE(record.Background().has_value()) << text;
    }
    // A picture whose name breaks the line would corrupt the record: it is refused.
    EXPECT_FALSE(record.WriteBackground({SkinChoice::Kind::Image, "a\nFLAGS=0", 0}));
}

TEST(Autostart, TheEntryStartsTheProgramHiddenAndIsRemovedAgain) {
    TempFolder folder;
    const Autostart autostart(folder.path() / "autostart" / Autostart::kEntryName);
    EXPECT_FALSE(autostart.IsEnabled());
    ASSERT_TRUE(autostart.Enable("/opt/my \"tools\"/dravun-moskeral"));
    EXPECT_TRUE(autostart.IsEnabled());
    const std::string text = ReadAll(autostart.EntryPath());
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("Exec=\"/opt/my \\\\\"tools\\\\\"/dravun-moskeral\" --hidden\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(autostart.Disable());
    EXPECT_FALSE(autostart.IsEnabled());
    EXPECT_TRUE(autostart.Disable());  // already gone
}

TEST(Autostart, AFolderThatCannotBeMadeFailsWithoutAPartialEntry) {
    TempFolder folder;
    // A file where the autostart folder should be: the folder cannot be made, even by root.
    std::ofstream(folder.path() / "autostart") << "not a folder";
    const Autostart autostart(folder.path() / "autostart" / Autostart::kEntryName);
    EXPECT_FALSE(autostart.Enable("/usr/bin/dravun-moskeral"));
    EXPECT_FALSE(autostart.IsEnabled());
}

}  // namespace
