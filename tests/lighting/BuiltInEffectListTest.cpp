#include "lighting/BuiltInEffectList.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

namespace {

Json::Value Parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    return root;
}

const char* const kDefaultLight = R"({
  "DefaultLightName": [
    [
      {"LightName": "light_off", "visible": true, "value": 0},
      {"LightName": "light_wave", "visible": false, "value": 1},
      {"LightName": "light_ripple", "visible": true, "value": 300},
      {"LightName": "light_again", "visible": true, "value": 1},
      "not an object",
      {"LightName": 5, "value": "seven"},
      {"LightName": "light_negative", "visible": true, "value": -1}
    ],
    [ {"LightName": "mouse_wave", "visible": true, "value": 4} ]
  ]
})";

TEST(BuiltInEffectListTest, ReadsNamesFlagsAndCodesOfTheFamily) {
    BuiltInEffectList list;
    ASSERT_TRUE(list.Load(Parse(kDefaultLight), 0));
    ASSERT_EQ(list.Size(), 7u);
    EXPECT_EQ(list.Names()[2], "light_ripple");
    EXPECT_FALSE(list.Visible()[1]);      // hidden, but effect 2 keeps its number
    EXPECT_EQ(list.CodeOfNumber(2), 44);  // 300 modulo 256
    EXPECT_EQ(list.CodeOfNumber(6), 255);
    EXPECT_EQ(list.Names()[4], "");
    EXPECT_FALSE(list.Visible()[4]);
    EXPECT_EQ(list.Names()[5], "");
    EXPECT_TRUE(list.Visible()[5]);
    EXPECT_EQ(list.CodeOfNumber(5), 0);
    EXPECT_EQ(list.CodeOfNumber(7), std::nullopt);
    EXPECT_EQ(list.CodeOfNumber(-1), std::nullopt);

    ASSERT_TRUE(list.Load(Parse(kDefaultLight), 1));
    EXPECT_EQ(list.Names(), std::vector<std::string>{"mouse_wave"});
}

TEST(BuiltInEffectListTest, CodeToNumberTakesTheFirstMatchOrKeepsTheNumber) {
    BuiltInEffectList list;
    ASSERT_TRUE(list.Load(Parse(kDefaultLight), 0));
    EXPECT_EQ(list.NumberOfCode(1, 99), 1);
    EXPECT_EQ(list.NumberOfCode(44, 99), 2);
    EXPECT_EQ(list.NumberOfCode(0xFE, 0xFE), 0xFE);
}

TEST(BuiltInEffectListTest, MissingOrMalformedMembersLeaveTheListsAlone) {
    BuiltInEffectList list;
    ASSERT_TRUE(list.Load(Parse(kDefaultLight), 1));
    for (const char* text :
         {"[]", "null", "{}", R"({"DefaultLightName": 3})", R"({"DefaultLightName": [[]]})",
          R"({"DefaultLightName": [[], {"a": 1}]})"}) {
        EXPECT_FALSE(list.Load(Parse(text), 1)) << text;
        EXPECT_EQ(list.Size(), 1u) << text;
    }
    EXPECT_FALSE(list.Load(Parse(kDefaultLight), -1));
    EXPECT_FALSE(list.Load(Parse(kDefaultLight), 2));

    ASSERT_TRUE(list.Load(Parse(R"({"DefaultLightName": [[], []]})"), 1));
    EXPECT_EQ(list.Size(), 0u);  // a family without effects empties the lists
}

TEST(BuiltInEffectListTest, ReadsAtMostAnEightBitNumberOfEffects) {
    Json::Value root;
    Json::Value& effects = root["DefaultLightName"][0];
    for (int i = 0; i < 1000; ++i) {
        Json::Value effect;
        effect["value"] = i;
        effects.append(effect);
    }
    BuiltInEffectList list;
    ASSERT_TRUE(list.Load(root, 0));
    EXPECT_EQ(list.Size(), BuiltInEffectList::kMaxEffects);
}

}  // namespace
