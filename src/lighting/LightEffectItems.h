#pragma once
// The effect numbers a lighting profile stores and the effect combo offers: first the family's
// built-in effects in their own numbers, then the user's light effects from the light library,
// numbered on from the end of the built-in list. A user effect is played by the effect-list
// mode, so one number says both what the device runs and which user effect the light thread
// plays. Every mapping between the three lives here.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Json {
class Value;
}

struct EffectItem {
    int mode = 0;                      // the built-in effect the device is given
    std::optional<size_t> userEffect;  // the user effect the effect-list mode plays
};

class LightEffectItems {
public:
    // Stored numbers are 8-bit: user effects past the last of them cannot be chosen.
    static constexpr size_t kMaxItems = 256;

    LightEffectItems(size_t builtInCount, size_t userEffectCount, int effectListMode)
        : builtIns(builtInCount), userEffects(userEffectCount), effectList(effectListMode) {}

    // Built-in effects and the user effects that fit in a stored number.
    size_t Count() const;
    // What the effect number `item` runs. The effect-list item itself plays the first user
    // effect; a number past every item is still played as the user effect it names (an empty
    // one, shown black), so a profile from a larger library keeps its choice.
    EffectItem At(int item) const;
    // The effect number of user effect `index`, or nullopt when it does not fit in one.
    std::optional<int> ItemOfUserEffect(size_t index) const;
    // Without a built-in list (its file missing) every number is taken as a built-in effect.
    bool IsUserEffect(int item) const {
        return builtIns > 0 && item >= 0 && static_cast<size_t>(item) >= builtIns;
    }

private:
    size_t builtIns;
    size_t userEffects;
    int effectList;
};

// The names of a family's user effects in the light library ("LightInfo"[familyType], each
// effect's "LightName"); nullopt when the library has no such list.
std::optional<std::vector<std::string>> UserEffectNames(const Json::Value& library,
                                                        size_t familyType);
