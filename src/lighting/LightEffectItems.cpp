#include "lighting/LightEffectItems.h"

#include <algorithm>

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
