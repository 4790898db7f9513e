#include "profiles/CKeyboardProfiledata.h"

#include "platform/JsonFile.h"

using JsonAccess::Byte;
using JsonAccess::Integer;
using JsonAccess::Member;
using JsonAccess::Word;

namespace {

Json::Value ColorObject(const KeyColor& color) {
    Json::Value object(Json::objectValue);
    object["Red"] = color.red;
    object["Green"] = color.green;
    object["Blue"] = color.blue;
    object["Alpha"] = color.alpha;
    return object;
}

}  // namespace

KeyboardSystemStages CKeyboardProfiledata::GetSystemStages() {
    const Json::Value& stages = Member(Section(), "SystemStages");
    systemStages_ = {Word(stages, "Repeat"),   Word(stages, "RepeatDelay"),
                     Word(stages, "Key6Flag"), Word(stages, "PollingRate"),
                     Word(stages, "WFlag"),    Word(stages, "WinFlag")};
    return systemStages_;
}

void CKeyboardProfiledata::SetSystemStages(const KeyboardSystemStages& stages) {
    systemStages_ = stages;
    Json::Value& object = JsonAccess::ObjectMember(MutableSection(), "SystemStages");
    object["Repeat"] = stages.Repeat;
    object["RepeatDelay"] = stages.RepeatDelay;
    object["Key6Flag"] = stages.Key6Flag;
    object["PollingRate"] = stages.PollingRate;
    object["WFlag"] = stages.WFlag;
    object["WinFlag"] = stages.WinFlag;
}

std::vector<KeyColor> CKeyboardProfiledata::GetCustomLightColors(int group, std::size_t keyCount) {
    if (group < 0 || group >= kMaxCustomGroups || keyCount > kMaxKeys) {
        return std::vector<KeyColor>(keyCount > kMaxKeys ? 0 : keyCount);
    }
    Json::Value& groups = JsonAccess::ArrayMember(
        JsonAccess::ObjectMember(MutableSection(), "CustomLightMode"), "LightColorInfo");
    Json::Value& colors = JsonAccess::ElementAt(groups, static_cast<std::size_t>(group));
    if (!colors.isArray()) {
        colors = Json::Value(Json::arrayValue);
    }
    customColors_.assign(keyCount, KeyColor{});
    for (std::size_t i = 0; i < keyCount; ++i) {
        Json::Value& color = JsonAccess::ElementAt(colors, i);
        if (!color.isObject()) {
            color = ColorObject({});
            continue;
        }
        customColors_[i] = {Byte(color, "Red"), Byte(color, "Green"), Byte(color, "Blue"),
                            Byte(color, "Alpha")};
    }
    return customColors_;
}

void CKeyboardProfiledata::SetCustomLightColors(const std::vector<KeyColor>& colors, int group) {
    if (group < 0 || group >= kMaxCustomGroups || colors.size() > kMaxKeys) {
        return;
    }
    customColors_ = colors;
    Json::Value& groups = JsonAccess::ArrayMember(
        JsonAccess::ObjectMember(MutableSection(), "CustomLightMode"), "LightColorInfo");
    Json::Value& stored = JsonAccess::ElementAt(groups, static_cast<std::size_t>(group));
    if (!stored.isArray()) {
        stored = Json::Value(Json::arrayValue);
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Json::Value& color = JsonAccess::ElementAt(stored, i);
        if (!color.isObject()) {
            color = Json::Value(Json::objectValue);
        }
        color["Red"] = colors[i].red;
        color["Green"] = colors[i].green;
        color["Blue"] = colors[i].blue;
        color["Alpha"] = colors[i].alpha;
    }
}

int CKeyboardProfiledata::GetCustomGroupIndex() {
    customGroup_ = static_cast<int>(
        Integer(Member(Member(Section(), "CustomLightMode"), "CustomLightModeGroupIndex")));
    return customGroup_;
}

void CKeyboardProfiledata::SetCustomGroupIndex(int group) {
    customGroup_ = group;
    JsonAccess::ObjectMember(MutableSection(), "CustomLightMode")["CustomLightModeGroupIndex"] =
        group;
}
