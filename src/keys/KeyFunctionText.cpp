#include "keys/KeyFunctionText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "keys/KeyTables.h"

namespace {

struct NamedValue {
    std::string_view name;
    uint16_t value;
};

constexpr std::array<NamedValue, 5> kMouseButtons = {{
    {"left", 0x01},
    {"right", 0x02},
    {"middle", 0x04},
    {"back", 0x08},
    {"forward", 0x10},
}};

constexpr std::array<NamedValue, 3> kDpiSteps = {{{"up", 1}, {"down", 2}, {"cycle", 3}}};

constexpr std::array<NamedValue, 3> kSystemFunctions = {{
    {"power", 0x01},
    {"sleep", 0x02},
    {"wake_up", 0x04},
}};

// Consumer usages of the media list.
constexpr std::array<NamedValue, 18> kMediaFunctions = {{
    {"play", 0x00CD},
    {"next", 0x00B5},
    {"prev", 0x00B6},
    {"mute", 0x00E2},
    {"volup", 0x00E9},
    {"voldown", 0x00EA},
    {"stop", 0x00B7},
    {"player", 0x0183},
    {"home", 0x0223},
    {"refresh", 0x0227},
    {"webstop", 0x0226},
    {"back", 0x0224},
    {"forward", 0x0225},
    {"favorites", 0x022A},
    {"search", 0x0221},
    {"computer", 0x0194},
    {"calculator", 0x0192},
    {"mail", 0x018A},
}};

// Modifier names in bit order: the left keys without a prefix, as people write shortcuts.
constexpr std::array<std::string_view, kModifierRowCount> kModifierNames = {
    "ctrl", "shift", "alt", "win", "rctrl", "rshift", "ralt", "rwin"};

// Names whose language-key spelling is a symbol, a plus sign or a misspelling.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kNameOverrides = {{
    {"xiegang", "backslash"},
    {"<", "comma"},
    {">", "period"},
    {"-", "minus"},
    {"=", "equal"},
    {"[", "lbracket"},
    {"]", "rbracket"},
    {";", "semicolon"},
    {"'", "quote"},
    {"`", "grave"},
    {"/", "slash"},
    {"num/", "numdiv"},
    {"num*", "nummul"},
    {"num-", "numminus"},
    {"num+", "numplus"},
    {"num.", "numdot"},
    {"caplk", "capslock"},
}};

constexpr std::string_view kKeyPrefix = "keyboard_key_";
constexpr int kMaxCount = 127;
constexpr int kMaxNibble = 15;
constexpr int kMaxByte = 255;
constexpr uint8_t kDirectionBit = 0x80;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(Trim(text.substr(start, at - start)));
        start = at + 1;
    }
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

template <size_t N>
const NamedValue* FindName(const std::array<NamedValue, N>& names, std::string_view name) {
    for (const NamedValue& entry : names) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

template <size_t N>
const NamedValue* FindValue(const std::array<NamedValue, N>& names, uint16_t value) {
    for (const NamedValue& entry : names) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

template <size_t N>
std::string Choices(const std::array<NamedValue, N>& names) {
    std::string text;
    for (const NamedValue& entry : names) {
        text += (text.empty() ? "" : "|") + std::string(entry.name);
    }
    return text;
}

ParsedKeyFunction Refuse(std::string message) {
    ParsedKeyFunction parsed;
    parsed.error = std::move(message);
    return parsed;
}

ParsedKeyFunction Accept(KeyFunction function) {
    ParsedKeyFunction parsed;
    parsed.function = function;
    return parsed;
}

std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// "DIRECTION[,COUNT,DELAY,SPEED]" of the repeat moves; directions[1] sets the direction.
ParsedKeyFunction ParseRepeatMove(std::string_view kind, std::string_view arguments, uint8_t type,
                                  std::array<std::string_view, 2> directions) {
    const std::string expected = std::string(kind) + ":" + std::string(directions[0]) + "|" +
                                 std::string(directions[1]) +
                                 "[,COUNT 0-127,DELAY 0-15,SPEED 0-15]";
    const auto parts = Split(arguments, ',');
    if (parts.size() != 1 && parts.size() != 4) {
        return Refuse("expected " + expected);
    }
    const bool second = parts[0] == directions[1];
    if (!second && parts[0] != directions[0]) {
        return Refuse("unknown direction '" + std::string(parts[0]) + "': expected " + expected);
    }
    int count = 1;
    int delay = 0;
    int speed = 0;
    if (parts.size() == 4) {
        const bool wheelDown = type == kFunctionVerticalRepeat && second;
        const auto c = Number(parts[1], wheelDown ? 1 : 0, kMaxCount);
        const auto d = Number(parts[2], 0, kMaxNibble);
        const auto s = Number(parts[3], 0, kMaxNibble);
        if (!c || !d || !s) {
            return Refuse("expected " + expected +
                          (wheelDown ? " (a downward move counts at least 1)" : ""));
        }
        count = *c;
        delay = *d;
        speed = *s;
    }
    const auto f1 = static_cast<uint8_t>(delay * 16 + speed);
    uint8_t f0 = static_cast<uint8_t>(count);
    if (second) {
        f0 = static_cast<uint8_t>((type == kFunctionVerticalRepeat ? (128 - count) : count) |
                                  kDirectionBit);
    }
    return Accept({type, f1, f0});
}

ParsedKeyFunction ParseFire(std::string_view arguments) {
    constexpr std::string_view kExpected = "fire:left,INTERVAL_MS 0-255,COUNT 0-255";
    const auto parts = Split(arguments, ',');
    if (parts.size() != 3) {
        return Refuse("expected " + std::string(kExpected));
    }
    if (parts[0] != "left") {
        return Refuse("the fire function repeats the left button only: expected " +
                      std::string(kExpected));
    }
    const auto interval = Number(parts[1], 0, kMaxByte);
    const auto count = Number(parts[2], 0, kMaxByte);
    if (!interval || !count) {
        return Refuse("expected " + std::string(kExpected));
    }
    return Accept({kFunctionFire, static_cast<uint8_t>(*interval), static_cast<uint8_t>(*count)});
}

ParsedKeyFunction ParseRaw(std::string_view arguments) {
    std::string digits;
    for (const char c : arguments) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.size() != 6 || error != std::errc() || end != digits.data() + digits.size()) {
        return Refuse("expected raw: and six hexadecimal digits (raw:200004)");
    }
    return Accept(KeyFunction::FromStored(value));
}

template <size_t N>
ParsedKeyFunction ParseNamed(std::string_view kind, const std::array<NamedValue, N>& names,
                             std::string_view name, KeyFunction (*make)(uint16_t)) {
    if (const NamedValue* entry = FindName(names, name)) {
        return Accept(make(entry->value));
    }
    return Refuse("unknown " + std::string(kind) + " function '" + std::string(name) +
                  "': expected " + std::string(kind) + ":" + Choices(names));
}

std::optional<size_t> ModifierOfName(std::string_view name) {
    for (size_t row = 0; row < kModifierNames.size(); ++row) {
        if (name == kModifierNames[row] || name == "l" + std::string(kModifierNames[row])) {
            return row;
        }
    }
    return std::nullopt;
}

ParsedKeyFunction ParseKeys(std::string_view text) {
    const auto parts = Split(text, '+');
    uint8_t modifiers = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto row = ModifierOfName(parts[i]);
        if (!row) {
            return Refuse("'" + std::string(parts[i]) +
                          "' is not a modifier: expected ctrl, shift, alt, win, rctrl, rshift, "
                          "ralt or rwin before the key");
        }
        modifiers |= ModifierBit(*row);
    }
    const std::string_view last = parts.back();
    if (const auto row = ModifierOfName(last)) {
        return Accept({kFunctionKeyboard, static_cast<uint8_t>(modifiers | ModifierBit(*row)), 0});
    }
    const auto row = FindReadableKey(last);
    if (!row) {
        return Refuse("unknown key '" + std::string(last) + "': expected " +
                      std::string(kKeyFunctionGrammar));
    }
    const KeyFunction own = KeyTable()[*row].function;
    if (own.f2 != kFunctionKeyboard) {
        if (parts.size() > 1) {
            return Refuse("'" + std::string(last) + "' takes no modifiers");
        }
        return Accept(own);
    }
    return Accept({kFunctionKeyboard, modifiers, own.f0});
}

KeyFunction MouseButton(uint16_t bit) {
    return {kFunctionMouseButton, static_cast<uint8_t>(bit), 0};
}
KeyFunction DpiStep(uint16_t step) {
    return {kFunctionDpi, static_cast<uint8_t>(step), 0};
}
KeyFunction SystemFunction(uint16_t bit) {
    return {kFunctionSystem, static_cast<uint8_t>(bit), 0};
}
KeyFunction MediaFunction(uint16_t usage) {
    return {kFunctionConsumer, static_cast<uint8_t>(usage & 0xFF),
            static_cast<uint8_t>(usage >> 8)};
}

std::string RepeatMoveText(std::string_view kind, KeyFunction function,
                           std::array<std::string_view, 2> directions) {
    const bool second = (function.f0 & kDirectionBit) != 0;
    int count = function.f0 & 0x7F;
    if (second && function.f2 == kFunctionVerticalRepeat) {
        if (count == 0) {
            return {};  // 128 steps down: no count the grammar allows
        }
        count = 128 - count;
    }
    std::string text = std::string(kind) + ":" + std::string(directions[second ? 1 : 0]);
    const int delay = function.f1 >> 4;
    const int speed = function.f1 & 0x0F;
    if (count != 1 || delay != 0 || speed != 0) {
        text +=
            "," + std::to_string(count) + "," + std::to_string(delay) + "," + std::to_string(speed);
    }
    return text;
}

std::string KeyboardKeyText(KeyFunction function) {
    std::string text;
    for (size_t row = 0; row < kModifierRowCount; ++row) {
        if ((function.f1 & ModifierBit(row)) != 0) {
            text += (text.empty() ? "" : "+") + std::string(kModifierNames[row]);
        }
    }
    if (function.f0 != 0) {
        const auto row = FindKeyRowByUsage(function.f0);
        if (!row) {
            return {};
        }
        text += (text.empty() ? "" : "+") + ReadableKeyName(*row);
    }
    return text;
}

std::string ReadableText(KeyFunction function) {
    switch (function.f2) {
        case kFunctionNone:
            return function.f1 == 0 && function.f0 == 0 ? "disabled" : "";
        case kFunctionMouseButton: {
            const NamedValue* entry = FindValue(kMouseButtons, function.f1);
            return entry != nullptr && function.f0 == 0 ? "mouse:" + std::string(entry->name) : "";
        }
        case kFunctionHorizontalRepeat:
            return RepeatMoveText("swing", function, {"left", "right"});
        case kFunctionVerticalRepeat:
            return RepeatMoveText("wheel", function, {"up", "down"});
        case kFunctionDpi: {
            const NamedValue* entry = FindValue(kDpiSteps, function.f1);
            return entry != nullptr && function.f0 == 0 ? "dpi:" + std::string(entry->name) : "";
        }
        case kFunctionFire:
            return "fire:left," + std::to_string(function.f1) + "," + std::to_string(function.f0);
        case kFunctionKeyboard:
            return KeyboardKeyText(function);
        case kFunctionConsumer: {
            const NamedValue* entry =
                FindValue(kMediaFunctions, static_cast<uint16_t>(function.f1 | function.f0 << 8));
            return entry != nullptr ? "media:" + std::string(entry->name) : "";
        }
        case kFunctionSystem: {
            const NamedValue* entry = FindValue(kSystemFunctions, function.f1);
            return entry != nullptr && function.f0 == 0 ? "system:" + std::string(entry->name) : "";
        }
        case kFunctionFactory:
        case kFunctionFactoryMacro: {
            const auto row = FindKeyRow(function);
            return row ? ReadableKeyName(*row) : "";
        }
        default:
            return {};
    }
}

}  // namespace

std::string ReadableKeyName(size_t row) {
    if (row < kModifierRowCount) {
        return std::string(kModifierNames[row]);
    }
    std::string_view key = KeyTableName(row);
    if (key.substr(0, kKeyPrefix.size()) == kKeyPrefix) {
        key.remove_prefix(kKeyPrefix.size());
    }
    const std::string name = Lower(key);
    for (const auto& [spelled, readable] : kNameOverrides) {
        if (name == spelled) {
            return std::string(readable);
        }
    }
    return name;
}

std::optional<size_t> FindReadableKey(std::string_view name) {
    const std::string lower = Lower(Trim(name));
    for (size_t row = 0; row < KeyTable().size(); ++row) {
        if (!lower.empty() && ReadableKeyName(row) == lower) {
            return row;
        }
    }
    return std::nullopt;
}

ParsedKeyFunction ParseKeyFunctionText(std::string_view input) {
    const std::string text = Lower(Trim(input));
    if (text.empty()) {
        return Refuse("no function given: expected " + std::string(kKeyFunctionGrammar));
    }
    if (text == "default") {
        ParsedKeyFunction parsed;
        parsed.useDefault = true;
        return parsed;
    }
    if (text == "disabled") {
        return Accept({kFunctionNone, 0, 0});
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return ParseKeys(text);
    }
    const std::string_view kind = std::string_view(text).substr(0, colon);
    const std::string_view arguments = Trim(std::string_view(text).substr(colon + 1));
    if (kind == "mouse") {
        return ParseNamed("mouse", kMouseButtons, arguments, MouseButton);
    }
    if (kind == "dpi") {
        return ParseNamed("dpi", kDpiSteps, arguments, DpiStep);
    }
    if (kind == "media") {
        return ParseNamed("media", kMediaFunctions, arguments, MediaFunction);
    }
    if (kind == "system") {
        return ParseNamed("system", kSystemFunctions, arguments, SystemFunction);
    }
    if (kind == "swing") {
        return ParseRepeatMove("swing", arguments, kFunctionHorizontalRepeat, {"left", "right"});
    }
    if (kind == "wheel") {
        return ParseRepeatMove("wheel", arguments, kFunctionVerticalRepeat, {"up", "down"});
    }
    if (kind == "fire") {
        return ParseFire(arguments);
    }
    if (kind == "raw") {
        return ParseRaw(arguments);
    }
    if (kind == "macro") {
        return Refuse("macros are assigned in the macro editor: expected " +
                      std::string(kKeyFunctionGrammar));
    }
    return Refuse("unknown function kind '" + std::string(kind) + "': expected " +
                  std::string(kKeyFunctionGrammar));
}

std::string KeyFunctionText(KeyFunction function) {
    std::string text = ReadableText(function);
    if (text.empty()) {
        char raw[16];
        std::snprintf(raw, sizeof raw, "raw:%02x%02x%02x", function.f2, function.f1, function.f0);
        text = raw;
    }
    return text;
}

std::string KeyFunctionBytes(KeyFunction function) {
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02X %02X %02X", function.f2, function.f1, function.f0);
    return bytes;
}
