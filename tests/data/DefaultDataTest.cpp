#include <gtest/gtest.h>
#include <json/json.h>

#include <set>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "keys/KeyFunction.h"
#include "keys/KeyPositionTable.h"

namespace {

namespace fs = std::filesystem;

void ExpectIntegers(const Json::Value& object, const std::vector<std::string>& members) {
    ASSERT_TRUE(object.isObject());
    for (const auto& member : members) {
        EXPECT_TRUE(object[member].isInt()) << member;
    }
}

void ExpectLightInfo(const Json::Value& section) {
    ExpectIntegers(section["LightInfo"],
                   {"SelectItem", "Light", "Speed", "Fx", "MultiColor", "Red", "Green", "Blue",
                    "ZZCCLedMode", "CustomGroup", "OldLedmode"});
}

void ExpectLightList(const Json::Value& section, Json::ArrayIndex lights) {
    const Json::Value& list = section["LightList"];
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.size(), lights);
    for (const auto& entry : list) {
        EXPECT_TRUE(entry.isNull() || entry.isObject());
    }
}

void ExpectKeyList(const Json::Value& section, std::span<const KeyFunction> factory) {
    const Json::Value& list = section["KeyList"];
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), factory.size());
    for (Json::ArrayIndex key = 0; key < list.size(); ++key) {
        ASSERT_TRUE(list[key]["Assignment"].isInt()) << key;
        ASSERT_TRUE(list[key]["DefaultAssignment"].isInt()) << key;
        EXPECT_EQ(list[key]["DefaultAssignment"].asInt64(), factory[key].ToStored()) << key;
        EXPECT_EQ(list[key]["Assignment"], list[key]["DefaultAssignment"]) << key;
    }
}

Json::Value DeviceSection(const Json::Value& profile) {
    if (!profile["Device"].isArray() || profile["Device"].empty()) {
        return {};
    }
    return profile["Device"][0];
}

TEST(DefaultData, StrictReaderRefusesDuplicateMembers) {
    std::string errors;
    EXPECT_FALSE(ParseStrict(R"({"a": 1, "a": 2})", errors).has_value());
    EXPECT_FALSE(ParseStrict("[1]", errors).has_value());
    EXPECT_TRUE(ParseStrict(R"({"a": 1})", errors).has_value());
}

// Every file parses strictly and is stored exactly as the program's writer would store it.
TEST(DefaultData, EveryJsonFileIsStrictAndInStyledForm) {
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(DataFolder() / "DefaultData")) {
        const std::string text = ReadText(entry.path());
        std::string errors;
        const auto root = ParseStrict(text, errors);
        ASSERT_TRUE(root.has_value()) << entry.path() << ": " << errors;
        EXPECT_EQ(text, Json::StyledWriter().write(*root)) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 6u);
}

TEST(DefaultData, KeyboardProfile) {
    const Json::Value section = DeviceSection(ReadDefaultData("keyboard.Json"));
    ASSERT_TRUE(section.isObject());
    ExpectKeyList(section, KeyboardFactoryFunctions());
    ExpectLightInfo(section);
    ExpectLightList(section, kKeyboardKeyPositions);
    ExpectIntegers(section["AudioLightInfo"],
                   {"AudioMode", "BkColorR", "BkColorG", "BkColorB", "FgColorR", "FgColorG",
                    "FgColorB", "7ColorFlags", "ColorTypeFlags"});
    ExpectIntegers(section["SystemStages"],
                   {"Repeat", "RepeatDelay", "Key6Flag", "PollingRate", "WFlag", "WinFlag"});
    EXPECT_TRUE(section["CustomLightMode"]["CustomLightModeGroupIndex"].isInt());
    EXPECT_TRUE(section["CustomLightMode"]["LightColorInfo"].isArray());
}

TEST(DefaultData, MouseProfile) {
    const Json::Value section = DeviceSection(ReadDefaultData("mouse.Json"));
    ASSERT_TRUE(section.isObject());
    ExpectKeyList(section, MouseFactoryFunctions());
    ExpectLightInfo(section);
    ExpectLightList(section, 15);
    ExpectIntegers(section["SystemStages"], {"DoubleClickTime", "MouseSpeed", "PointerPrecision",
                                             "ScorllPage", "WheelScorlllinse"});
    ExpectIntegers(section["ReportStages"], {"StageActive"});

    const Json::Value& stages = section["DPIStages"];
    EXPECT_TRUE(stages["StageActive"].isInt());
    ASSERT_TRUE(stages["StageDPIs"].isArray());
    EXPECT_EQ(stages["StageDPIs"].size(), 5u);
    EXPECT_LT(stages["StageActive"].asUInt(), stages["StageDPIs"].size());
    for (const auto& stage : stages["StageDPIs"]) {
        ExpectIntegers(stage, {"StageActive", "StageXY", "StageDPIX", "StageDPIY", "StageColorR",
                               "StageColorG", "StageColorB"});
    }

    const Json::Value& presets = section["CorrectInfo"];
    ASSERT_TRUE(presets.isArray());
    size_t selected = 0;
    for (const auto& preset : presets) {
        ExpectIntegers(preset, {"CorrectPixThresh", "CorrectMinSq", "CorrectSelect"});
        EXPECT_TRUE(preset["CorrectName"].isString());
        selected += preset["CorrectSelect"].asInt() != 0 ? 1 : 0;
    }
    EXPECT_EQ(selected, 1u);
}

TEST(DefaultData, MousePadProfile) {
    const Json::Value section = DeviceSection(ReadDefaultData("MousePad.Json"));
    ASSERT_TRUE(section.isObject());
    ExpectLightInfo(section);
    ExpectLightList(section, 15);
    EXPECT_FALSE(section.isMember("KeyList"));
}

TEST(DefaultData, HeadsetProfile) {
    const Json::Value section = DeviceSection(ReadDefaultData("HD.Json"));
    ASSERT_TRUE(section.isObject());
    ExpectLightInfo(section);
    ExpectLightList(section, 13);
    ExpectIntegers(section["SystemSetStages"],
                   {"MagicEnable", "MagicType", "EqType", "CustomEqSeletIndex", "MicInSelect",
                    "MicInValue", "MicMoniterSelect", "MicMoniterValue"});
    const Json::Value& presets = section["EQHzValueInfo"];
    ASSERT_TRUE(presets.isArray());
    ASSERT_EQ(presets.size(), 13u);  // presets 1-12; element 0 is never used
    for (const auto& preset : presets) {
        ASSERT_EQ(preset.size(), 10u);
        for (const auto& band : preset) {
            EXPECT_TRUE(band["value"].isInt());
        }
    }
    EXPECT_TRUE(section["CustomEQNameInfo"].isArray());
    EXPECT_TRUE(section["CustomEQHzValueInfo"].isArray());
}

// The effect numbers the program gives a meaning of its own stay where it expects them, and
// every device code belongs to one effect so a code read back finds its own effect.
TEST(DefaultData, EffectListsKeepTheirFixedPositions) {
    const Json::Value lights = ReadDefaultData("default_light.json");
    const Json::Value& families = lights["DefaultLightName"];
    ASSERT_TRUE(families.isArray());
    ASSERT_EQ(families.size(), 4u);
    const Json::ArrayIndex sizes[] = {31, 12, 9, 9};
    for (Json::ArrayIndex family = 0; family < families.size(); ++family) {
        ASSERT_EQ(families[family].size(), sizes[family]) << family;
        std::set<int> codes;
        for (const auto& effect : families[family]) {
            EXPECT_TRUE(effect["LightName"].isString());
            EXPECT_TRUE(effect["visible"].isBool());
            ASSERT_TRUE(effect["value"].isInt());
            EXPECT_TRUE(codes.insert(effect["value"].asInt() % 256).second) << family;
        }
    }
    const Json::Value& keyboard = families[0];
    EXPECT_EQ(keyboard[0]["LightName"], "light_mode_off");
    EXPECT_EQ(keyboard[17]["LightName"], "light_mode_zone");
    EXPECT_EQ(keyboard[19]["LightName"], "light_mode_custom");
    EXPECT_EQ(keyboard[28]["LightName"], "light_mode_effect_list");
    EXPECT_EQ(keyboard[29]["LightName"], "light_mode_audio");
    EXPECT_EQ(keyboard[30]["LightName"], "light_mode_host");
    EXPECT_EQ(families[1][11]["LightName"], "light_mode_audio");

    const char* profiles[] = {"keyboard.Json", "mouse.Json", "MousePad.Json", "HD.Json"};
    for (Json::ArrayIndex family = 0; family < 4; ++family) {
        const auto select =
            DeviceSection(ReadDefaultData(profiles[family]))["LightInfo"]["SelectItem"].asUInt();
        ASSERT_LT(select, families[family].size()) << profiles[family];
        EXPECT_TRUE(families[family][select]["visible"].asBool()) << profiles[family];
    }

    ASSERT_TRUE(lights["AreaLightName"][0].isArray());
    EXPECT_FALSE(lights["AreaLightName"][0].empty());
}

TEST(DefaultData, LanguageListNamesExistingFiles) {
    const Json::Value list = ReadDefaultData("Language.config");
    const Json::Value& languages = list["Language"];
    ASSERT_TRUE(languages.isArray());
    ASSERT_GE(languages.size(), 2u);
    std::set<int> ids;
    for (const auto& language : languages) {
        EXPECT_TRUE(language["Language_name"].isString());
        EXPECT_TRUE(language["Language_text"].isString());
        ASSERT_TRUE(language["Language_ID"].isInt());
        EXPECT_TRUE(ids.insert(language["Language_ID"].asInt()).second);
        ASSERT_TRUE(language["Language_file"].isString());
        EXPECT_TRUE(
            fs::is_regular_file(DataFolder() / "skin" / language["Language_file"].asString()))
            << language["Language_file"].asString();
    }
}

}  // namespace
