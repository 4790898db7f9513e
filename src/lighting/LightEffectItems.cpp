#include "lighting/LightEffectItems.h"

#include <json/value.h>

#include <algorithm>

#include "platform/JsonFile.h"

size_t LightEffectItems::Count() const {
    return std::min(builtIns + userEffects, kMaxItems);
}

EffectItem LightEffectItems::At(int item) const {
    if (IsUserEffect(item)) {
        return {effectList, static_cast<size_t>(item) - builtIns};
    }
    if (item == effectList) {
        return {effectList, size_t{0}};
    }
    return {item, std::nullopt};
}

std::optional<int> LightEffectItems::ItemOfUserEffect(size_t index) const {
    if (index >= userEffects || builtIns + index >= kMaxItems) {
        return std::nullopt;
    }
    return static_cast<int>(builtIns + index);
}

std::optional<std::vector<std::string>> UserEffectNames(const Json::Value& library,
                                                        size_t familyType) {
    const Json::Value& effects =
        JsonAccess::Element(JsonAccess::Member(library, "LightInfo"), familyType);
    if (!effects.isArray()) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    names.reserve(effects.size());
    for (const Json::Value& effect : effects) {
        names.push_back(JsonAccess::Text(JsonAccess::Member(effect, "LightName")));
    }
    return names;
}
