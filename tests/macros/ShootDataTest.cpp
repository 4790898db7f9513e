// Shooting data: a bullet's six events as stored and as sent, the four-gun table and its 16-bit
// limit, imported files checked, and missing guns restored from their defaults.

#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempFolder.h"
#include "macros/ShootData.h"
#include "platform/JsonFile.h"

namespace {

Json::Value GunWithEvents(size_t count) {
    Json::Value gun(Json::objectValue);
    Json::Value& events = gun["Events"];
    for (size_t i = 0; i < count; ++i) {
        events.append(MacroEvent{1, 1, true, 10}.ToJson());
        events[static_cast<Json::ArrayIndex>(i)]["Delay"] = 10;
    }
    return gun;
}

TEST(ShootData, BulletIsStoredAsSixEventsAndSentAsTheirBytes) {
    Json::Value gun(Json::objectValue);
    gun["Name"] = "kept";
    Shoot::WriteBullet(gun, 1, {3, 7, 90, true, false});
    const Json::Value& events = gun["Events"];
    ASSERT_EQ(events.size(), 12u);
    EXPECT_TRUE(events[0].isNull()) << "the elements before the bullet are null";
    EXPECT_EQ(gun["Name"].asString(), "kept");
    EXPECT_TRUE(events[9]["Delay"].isInt()) << "delays are stored as numbers";
    EXPECT_EQ(Shoot::ReadBullet(gun, 1), (Shoot::Bullet{3, 7, 90, true, false}));
    EXPECT_EQ(Shoot::ReadBullet(gun, 5), Shoot::Bullet{});

    std::array<Json::Value, Shoot::kGunCount> guns;
    guns[0] = gun;
    const auto table = Shoot::BuildShootTable(guns);
    ASSERT_TRUE(table.has_value());
    // Record 0 starts at 24: count, two reserved bytes, then 4 bytes per event.
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x00, 0x00,  // a null element: delay 0, kind 0, "up", button 0
        0x0A, 0x00, 0x81, 0x01, 0x00, 0x00, 0x01, 0x01, 0x05, 0x00, 0x84, 0x03,
        0x5A, 0x00, 0x05, 0x07, 0x00, 0x00, 0x84, 0x00, 0x00, 0x00, 0x05, 0x00};
    const auto bullet1 = static_cast<ptrdiff_t>(24 + 4 + 4 * 6);
    EXPECT_EQ(std::vector<uint8_t>(table->begin() + bullet1 - 4, table->begin() + bullet1 + 24),
              expected);
}

TEST(ShootData, FourGunsOfThirtyBulletsMakeTheExpectedTable) {
    std::array<Json::Value, Shoot::kGunCount> guns;
    guns.fill(GunWithEvents(180));
    const auto table = Shoot::BuildShootTable(guns);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 2920u);
    const auto word = [&](size_t at) { return (*table)[at] | ((*table)[at + 1] << 8); };
    EXPECT_EQ(word(2), 2920);
    EXPECT_EQ(word(4), 4);
    for (const auto& [entry, offset] : {std::pair{0, 24}, {1, 748}, {2, 1472}, {3, 2196}}) {
        EXPECT_EQ(word(16 + 2 * static_cast<size_t>(entry)), offset);
        EXPECT_EQ(word(static_cast<size_t>(offset)), 180);
    }
}

TEST(ShootData, TablesBeyondSixteenBitsAreRefusedNotWrapped) {
    // 16 + 8 + 16 + 4 × events: 16372 events fill 65528 bytes, 16373 fill 65532, 16374 would
    // need 65536.
    std::array<Json::Value, Shoot::kGunCount> guns;
    guns.fill(GunWithEvents(4093));
    const auto fits = Shoot::BuildShootTable(guns);
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->size(), 65528u);
    guns[3] = GunWithEvents(4094);
    ASSERT_TRUE(Shoot::BuildShootTable(guns).has_value());
    EXPECT_EQ(Shoot::BuildShootTable(guns)->size(), 65532u);
    guns[3] = GunWithEvents(4095);
    EXPECT_FALSE(Shoot::BuildShootTable(guns).has_value());
}

TEST(ShootData, ImportedFilesAreChecked) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"Events":[{"Type":1,"Button":1,"Action":"down","Delay":10},null]})", true},
        {R"({"Events":[]})", true},
        {R"([1,2])", false},
        {R"({"Events":{}})", false},
        {R"({"Events":[{"Type":1,"Button":1,"Action":"down","Delay":"10"}]})", false},
        {R"({"Events":[{"Type":1,"Button":1,"Action":"down","Delay":70000}]})", false},
        {R"({"Events":[{"Type":1,"Button":1,"Action":"sideways","Delay":1}]})", false},
        {R"({"Events":[5]})", false},
    };
    for (const auto& [text, usable] : cases) {
        EXPECT_EQ(Shoot::CheckGunDocument(JsonFile::ParseJson(text)).empty(), usable) << text;
    }
    EXPECT_FALSE(Shoot::CheckGunDocument(GunWithEvents(Shoot::kMaxGunEvents + 1)).empty());
}

TEST(ShootData, MissingOrBrokenGunsAreRestoredOthersKept) {
    TempFolder user;
    TempFolder defaults;
    for (int gun = 0; gun < Shoot::kGunCount; ++gun) {
        ASSERT_TRUE(JsonFile::WriteJson(Shoot::GunFile(defaults.path(), gun), GunWithEvents(6)));
    }
    ASSERT_TRUE(Shoot::EnsureGunFiles(user.path(), defaults.path()));
    Json::Value edited = JsonFile::ReadJson(Shoot::GunFile(user.path(), 1));
    Shoot::WriteBullet(edited, 0, {9, 9, 9, false, true});
    ASSERT_TRUE(JsonFile::WriteJson(Shoot::GunFile(user.path(), 1), edited));
    std::filesystem::remove(Shoot::GunFile(user.path(), 2));
    {
        std::ofstream broken(Shoot::GunFile(user.path(), 3));
        broken << "{ not json";
    }
    ASSERT_TRUE(Shoot::EnsureGunFiles(user.path(), defaults.path()));
    EXPECT_EQ(Shoot::ReadBullet(JsonFile::ReadJson(Shoot::GunFile(user.path(), 1)), 0).x, 9);
    for (int gun : {2, 3}) {
        EXPECT_EQ(JsonFile::ReadJson(Shoot::GunFile(user.path(), gun)), GunWithEvents(6)) << gun;
    }
    // Without a usable default the user's file is left alone.
    std::filesystem::remove(Shoot::GunFile(defaults.path(), 1));
    EXPECT_FALSE(Shoot::ResetGun(user.path(), defaults.path(), 1));
    EXPECT_EQ(Shoot::ReadBullet(JsonFile::ReadJson(Shoot::GunFile(user.path(), 1)), 0).x, 9);
}

TEST(ShootData, TheShippedGunsAreUsable) {
    std::array<Json::Value, Shoot::kGunCount> guns;
    for (int gun = 0; gun < Shoot::kGunCount; ++gun) {
        guns[static_cast<size_t>(gun)] =
            JsonFile::ReadJson(Shoot::GunFile(MOSKERAL_SOURCE_DIR "/data/DefaultData", gun));
        EXPECT_EQ(Shoot::CheckGunDocument(guns[static_cast<size_t>(gun)]), "") << gun;
        EXPECT_EQ(JsonAccess::Member(guns[static_cast<size_t>(gun)], "Events").size(),
                  size_t{Shoot::kBulletCount * Shoot::kEventsPerBullet});
    }
    EXPECT_TRUE(Shoot::BuildShootTable(guns).has_value());
}

}  // namespace
