#include "lighting/BuiltInEffectList.h"

#include <json/value.h>

#include <algorithm>

namespace {

// The entry's "value" modulo 256; anything that is not an integer counts as 0.
uint8_t EffectCode(const Json::Value& value) {
    if (value.isInt64()) {
        return static_cast<uint8_t>(value.asInt64());
    }
    if (value.isUInt64()) {
        return static_cast<uint8_t>(value.asUInt64());
    }
    return 0;
}

}  // namespace

bool BuiltInEffectList::Load(const Json::Value& root, int familyType) {
    if (!root.isObject() || familyType < 0) {
        return false;
    }
    const Json::Value& families = root["DefaultLightName"];
    if (!families.isArray() || static_cast<Json::ArrayIndex>(familyType) >= families.size()) {
        return false;
    }
    const Json::Value& effects = families[static_cast<Json::ArrayIndex>(familyType)];
    if (!effects.isArray()) {
        return false;
    }
    names_.clear();
    visible_.clear();
    codes_.clear();
    const Json::ArrayIndex count =
        std::min<Json::ArrayIndex>(effects.size(), static_cast<Json::ArrayIndex>(kMaxEffects));
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& effect = effects[i];
        if (!effect.isObject()) {
            names_.emplace_back();
            visible_.push_back(false);
            codes_.push_back(0);
            continue;
        }
        const Json::Value& name = effect["LightName"];
        const Json::Value& visible = effect["visible"];
        names_.push_back(name.isString() ? name.asString() : std::string());
        visible_.push_back(visible.isBool() ? visible.asBool() : true);
        codes_.push_back(EffectCode(effect["value"]));
    }
    return true;
}

std::optional<uint8_t> BuiltInEffectList::CodeOfNumber(int number) const {
    if (number < 0 || static_cast<size_t>(number) >= codes_.size()) {
        return std::nullopt;
    }
    return codes_[number];
}

int BuiltInEffectList::NumberOfCode(int code, int fallback) const {
    for (size_t number = 0; number < codes_.size(); ++number) {
        if (codes_[number] == code) {
            return static_cast<int>(number);
        }
    }
    return fallback;
}
