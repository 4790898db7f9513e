#pragma once
// A device family's built-in lighting effects as "default_light.json" lists them: the effect
// number is the position in the list, the effect code (the entry's "value" modulo 256) is what
// the device understands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Json {
class Value;
}

class BuiltInEffectList {
public:
    // More entries than an 8-bit effect number can select are not read.
    static constexpr size_t kMaxEffects = 256;

    // Refills the lists from root["DefaultLightName"][familyType]. Returns false, leaving the
    // lists as they were, when that member is missing or not an array. An element that is not
    // an object keeps its position as a hidden, unnamed effect with code 0.
    bool Load(const Json::Value& root, int familyType);

    size_t Size() const { return codes_.size(); }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<bool>& Visible() const { return visible_; }
    const std::vector<uint8_t>& Codes() const { return codes_; }

    // The device code of an effect number; nullopt outside the list.
    std::optional<uint8_t> CodeOfNumber(int number) const;
    // The first effect number whose code is `code`; `fallback` when no entry has it.
    int NumberOfCode(int code, int fallback) const;

private:
    std::vector<std::string> names_;
    std::vector<bool> visible_;
    std::vector<uint8_t> codes_;
};
