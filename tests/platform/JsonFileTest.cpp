#include "platform/JsonFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "../support/TempFolder.h"

namespace {

TEST(JsonFileTest, StyledTextSortsMembersByByteAndEndsWithOneLineBreak) {
    Json::Value value;
    value["BkColorB"] = 3;
    value["AudioMode"] = 2;
    value["7ColorFlags"] = 1;
    value["Nested"]["b"] = "x";
    EXPECT_EQ(JsonFile::StyledText(value),
              "{\n"
              "   \"7ColorFlags\" : 1,\n"
              "   \"AudioMode\" : 2,\n"
              "   \"BkColorB\" : 3,\n"
              "   \"Nested\" : {\n"
              "      \"b\" : \"x\"\n"
              "   }\n"
              "}\n");
}

TEST(JsonFileTest, ReadReportsWhyThereIsNoDocument) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* content;
        JsonReadStatus status;
    };
    // The reader gives up on nesting this deep by throwing, which must not escape.
    const std::string deep(5000, '[');
    const Case cases[] = {
        {"empty", "", JsonReadStatus::Empty},
        {"broken", "{\"a\": ", JsonReadStatus::Malformed},
        {"comments", "// saved by hand\n{\"a\": 1 /* one */}", JsonReadStatus::Ok},
        {"deep", deep.c_str(), JsonReadStatus::Malformed},
    };
    for (const auto& c : cases) {
        WriteBytes(folder / c.name, c.content);
        const JsonReadResult read = JsonFile::ReadJsonFile(folder / c.name);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.root.isNull(), c.status != JsonReadStatus::Ok) << c.name;
    }
    EXPECT_EQ(JsonFile::ReadJsonFile(folder / "absent").status, JsonReadStatus::Missing);
    EXPECT_EQ(JsonFile::ReadJsonFile(folder / "comments", 8).status, JsonReadStatus::TooLarge);
    EXPECT_EQ(JsonFile::ReadJson(folder / "comments")["a"].asInt(), 1);
    EXPECT_EQ(JsonFile::ReadJsonFile(folder.path()).status, JsonReadStatus::Unreadable);
    // A named pipe would block a plain open for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(JsonFile::ReadJsonFile(folder / "pipe").status, JsonReadStatus::Unreadable);
    EXPECT_EQ(JsonFile::readjsonFile(folder / "pipe"), "");
    EXPECT_TRUE(JsonFile::ParseJson(deep).isNull());
}

TEST(JsonFileTest, WriteReplacesWholeFileKeepsPermissionsAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const auto path = folder / "a.json";
    WriteBytes(path, std::string(5000, 'x'));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    Json::Value value;
    value["k"] = 1;
    ASSERT_TRUE(JsonFile::WriteJson(path, value));
    EXPECT_EQ(ReadBytes(path), "{\n   \"k\" : 1\n}\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(FolderSnapshot(folder.path()).size(), 1u);
}

TEST(JsonFileTest, FailedWriteKeepsOldFileAndCleansUp) {
    TempFolder folder;
    // A folder standing where the file should go cannot be replaced by a file.
    const auto blocked = folder / "blocked.json";
    std::filesystem::create_directory(blocked);
    WriteBytes(blocked / "inside", "kept");
    EXPECT_FALSE(JsonFile::WriteJson(blocked, Json::Value(1)));
    EXPECT_EQ(ReadBytes(blocked / "inside"), "kept");
    EXPECT_EQ(FolderSnapshot(folder.path()).size(), 1u);

    EXPECT_FALSE(JsonFile::WriteJson(folder / "missing" / "a.json", Json::Value(1)));
}

TEST(JsonFileTest, WriteNewReplacesNothingNotEvenALink) {
    TempFolder folder;
    WriteBytes(folder / "old.json", "old");
    WriteBytes(folder / "victim", "precious");
    std::filesystem::create_symlink(folder / "victim", folder / "link.json");
    const auto before = FolderSnapshot(folder.path());
    EXPECT_FALSE(JsonFile::WriteNewJson(folder / "old.json", Json::Value(1)));
    EXPECT_FALSE(JsonFile::WriteNewJson(folder / "link.json", Json::Value(1)));
    EXPECT_EQ(FolderSnapshot(folder.path()), before);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));

    ASSERT_TRUE(JsonFile::WriteNewJson(folder / "new.json", Json::Value(1)));
    EXPECT_EQ(ReadBytes(folder / "new.json"), "1\n");
    EXPECT_EQ(FolderSnapshot(folder.path()).size(), before.size() + 1);
}

TEST(JsonFileTest, WriteIntoReadOnlyFolderFailsAndKeepsOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    TempFolder folder;
    const auto path = folder / "a.json";
    WriteBytes(path, "old");
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(JsonFile::WriteJson(path, Json::Value(1)));
    EXPECT_EQ(ReadBytes(path), "old");
}

TEST(JsonFileTest, SetAsideKeepsContentUnderDistinctNames) {
    TempFolder folder;
    const auto path = folder / "p.Json";
    WriteBytes(path, "first");
    const auto first = JsonFile::SetAside(path);
    WriteBytes(path, "second");
    const auto second = JsonFile::SetAside(path);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(first), "first");
    EXPECT_EQ(ReadBytes(second), "second");
    EXPECT_EQ(first.parent_path(), folder.path());
    EXPECT_TRUE(JsonFile::SetAside(folder / "absent").empty());
}

TEST(JsonFileTest, AccessorsReadWrongTypesAsMissing) {
    const Json::Value doc = JsonFile::ParseJson(
        R"({"int": 300, "real": 7.9, "huge": 1e300, "text": "12", "yes": true,
            "list": [1], "object": {"a": 2}})");
    using namespace JsonAccess;
    EXPECT_EQ(Integer(Member(doc, "int")), 300);
    EXPECT_EQ(Integer(Member(doc, "real")), 7);
    EXPECT_EQ(Integer(Member(doc, "huge")), 0);
    EXPECT_EQ(Integer(Member(doc, "text")), 0);
    EXPECT_EQ(Integer(Member(doc, "yes")), 1);
    EXPECT_EQ(Integer(Member(doc, "list")), 0);
    EXPECT_TRUE(Flag(Member(doc, "real")));
    EXPECT_FALSE(Flag(Member(doc, "text")));
    EXPECT_EQ(Text(Member(doc, "text")), "12");
    EXPECT_EQ(Text(Member(doc, "int")), "");
    EXPECT_TRUE(Member(Member(doc, "list"), "a").isNull());
    EXPECT_TRUE(Element(Member(doc, "object"), 0).isNull());
    EXPECT_TRUE(Element(Member(doc, "list"), 5).isNull());
    EXPECT_EQ(Integer(Element(Member(doc, "list"), 0)), 1);

    Json::Value writable = doc;
    ObjectMember(writable, "list")["b"] = 1;
    EXPECT_TRUE(writable["list"].isObject());
    ElementAt(ArrayMember(writable, "object"), 2) = 5;
    EXPECT_EQ(writable["object"].size(), 3u);
}

TEST(JsonFileTest, TimeStampAndFileTitle) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const auto time =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1709802301042));
    EXPECT_EQ(JsonFile::MakeTimeStamp(time), "2024_03_07_09_05_01_042");
    EXPECT_EQ(JsonFile::FileTitle("/home/u/Gaming.json"), "Gaming");
    EXPECT_EQ(JsonFile::FileTitle("my.profile.json"), "my.profile");
}

}  // namespace

// A member name with a NUL would be written cut at it and come back as a second member of the
// cut name, replacing the real one; such members are dropped on reading, at every depth.
TEST(JsonFileTest, MembersWhoseNamesHoldANulAreDroppedOnReading) {
    using namespace std::string_literals;
    const Json::Value doc = JsonFile::ParseJson(
        "{\"list\\u0000x\": [9], \"list\": [1], \"deep\": [{\"a\\u0000\": 2, \"a\": 3}]}"s);
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc.getMemberNames(), (std::vector<std::string>{"deep", "list"}));
    EXPECT_EQ(doc["list"][0].asInt(), 1);
    EXPECT_EQ(doc["deep"][0].getMemberNames(), std::vector<std::string>{"a"});
    // What is read now writes back and reads again as the same document.
    EXPECT_EQ(JsonFile::ParseJson(JsonFile::StyledText(doc)), doc);
}
