#include "macros/MacroEvent.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/JsonFile.h"

namespace {

constexpr int64_t kDelayDigitsLimit = int64_t{1} << 40;  // far beyond any delay; no overflow

int64_t ParseDecimal(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        value = std::min(value * 10 + (text[at] - '0'), kDelayDigitsLimit);
    }
    return negative ? -value : value;
}

}  // namespace

uint16_t MacroEvent::ClampedDelay() const {
    return static_cast<uint16_t>(std::clamp<int64_t>(delay, 0, kMaxMacroDelay));
}

MacroEvent MacroEvent::FromJson(const Json::Value& value) {
    MacroEvent event;
    event.Type = static_cast<int>(
        std::clamp<int64_t>(JsonAccess::Integer(JsonAccess::Member(value, "Type")),
                            std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    event.Button = static_cast<int>(
        std::clamp<int64_t>(JsonAccess::Integer(JsonAccess::Member(value, "Button")),
                            std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    event.down = JsonAccess::Text(JsonAccess::Member(value, "Action")) == "down";
    event.delay = ParseMacroDelay(JsonAccess::Member(value, "Delay"));
    return event;
}

Json::Value MacroEvent::ToJson() const {
    Json::Value value(Json::objectValue);
    value["Type"] = Type;
    value["Button"] = Button;
    value["Action"] = down ? "down" : "up";
    value["Delay"] = MacroDelayText(delay);
    return value;
}

int64_t ParseMacroDelay(const Json::Value& delay) {
    if (delay.isString()) {
        return ParseDecimal(delay.asString());
    }
    if (delay.isNumeric() || delay.isBool()) {
        return std::clamp<int64_t>(JsonAccess::Integer(delay), -kDelayDigitsLimit,
                                   kDelayDigitsLimit);
    }
    return 0;
}

std::string MacroDelayText(int64_t delay) {
    return std::to_string(std::clamp<int64_t>(delay, 0, kMaxMacroDelay));
}
