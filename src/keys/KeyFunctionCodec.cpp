#include "keys/KeyFunctionCodec.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "keys/KeyTables.h"

namespace {

constexpr uint8_t kDirectionBit = 0x80;
constexpr uint8_t kCountMask = 0x7F;

// Each field is held to its range: a value the byte cannot hold is taken as the nearest one it
// can, rather than wrapping into an unrelated one that the panel would show back differently.
uint8_t Clamped(std::string_view text, long long low, long long high) {
    return static_cast<uint8_t>(std::clamp(ParseDecimal(text), low, high));
}
uint8_t ByteField(std::string_view text) {
    return Clamped(text, 0, 0xFF);
}

uint8_t RepeatTiming(std::string_view delay, std::string_view speed) {
    return static_cast<uint8_t>(Clamped(delay, 0, 0x0F) * 16 + Clamped(speed, 0, 0x0F));
}

// A vertical move down stores 128 - count with bit 7 set, so only counts 1-127 come back as
// themselves; a move up or sideways stores the count in bits 0-6.
uint8_t RepeatCount(std::string_view text, bool down) {
    return Clamped(text, down ? 1 : 0, kCountMask);
}

std::optional<KeyFunction> TableItem(KeyCategory category, int item) {
    const auto table = FunctionTableOf(category);
    if (item < 0 || static_cast<size_t>(item) >= table.size()) {
        return std::nullopt;
    }
    return table[static_cast<size_t>(item)].function;
}

int ItemOf(KeyCategory category, KeyFunction function) {
    const auto item = FindFunctionItem(category, function.f1, function.f0);
    return item ? static_cast<int>(*item) : -1;
}

KeyFunction EncodeMacro(const KeyAssignmentFields& fields, KeyFunction current, size_t macroCount) {
    if (fields.macroItem < 0 || static_cast<size_t>(fields.macroItem) >= macroCount ||
        fields.macroItem > std::numeric_limits<uint8_t>::max()) {
        return current;
    }
    const auto macro = static_cast<uint8_t>(fields.macroItem);
    if (fields.macroPlayModeItem == kMacroRepeatItem) {
        return {kFunctionMacroRepeat, macro, ByteField(fields.macroRepeat)};
    }
    const uint8_t mode = fields.macroPlayModeItem < 0 ? 0 : fields.macroPlayModeItem & 0xFF;
    return {kFunctionMacroMode, macro, mode};
}

void DecodeKeyboard(KeyFunction& remembered, KeyAssignmentFields& fields) {
    const uint8_t modifiers = remembered.f1;
    if (modifiers == kOfficeModifier) {
        fields.category = KeyCategory::kOfficeShortcut;
        fields.officeItem = ItemOf(KeyCategory::kOfficeShortcut, remembered);
        return;
    }
    fields.category = KeyCategory::kKeyboard;
    if (modifiers > 128) {
        return;
    }
    if (modifiers != 0) {
        fields.modifierOption = 0;
        for (size_t row = 0; row < kModifierRowCount; ++row) {
            if (ModifierBit(row) == modifiers) {
                fields.modifierOption = ModifierOptionOfRow(row);
                break;
            }
        }
        if (fields.modifierOption == 0) {
            remembered.f1 = 0;
        }
        const auto row = FindKeyRowByUsage(remembered.f0);
        fields.keyNameKey = row ? std::string(KeyTableName(*row)) : std::string();
        return;
    }
    if (const auto row = FindKeyRowByParameters(0, remembered.f0)) {
        fields.modifierOption = 0;
        fields.keyNameKey = std::string(KeyTableName(*row));
        return;
    }
    fields.modifierOption = -1;
    fields.keyNameKey.clear();
    remembered.f1 = 0;
    remembered.f0 = 0;
}

void DecodeMacro(KeyFunction function, size_t macroCount, KeyAssignmentFields& fields) {
    fields.category = KeyCategory::kMacro;
    const bool known = function.f1 < macroCount;
    fields.macroItem = known ? function.f1 : -1;
    if (function.f2 == kFunctionMacroMode) {
        if (known) {
            fields.macroPlayModeItem = function.f0;
        }
        fields.macroRepeatVisible = false;
        return;
    }
    fields.macroRepeatVisible = known;
    fields.macroRepeat = std::to_string(function.f0);
    fields.macroPlayModeItem = kMacroRepeatItem;
}

}  // namespace

long long ParseDecimal(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > kLimit) {
            value = kLimit;
        }
    }
    return negative ? -value : value;
}

int ModifierOptionOfRow(size_t row) {
    const auto next = static_cast<int>(row) + 1;
    return next % kModifierOptionCount + next / kModifierOptionCount;
}

KeyFunction EncodeFunction(const KeyAssignmentFields& fields, KeyFunction current,
                           size_t macroCount) {
    if (!fields.category) {
        return current;
    }
    switch (*fields.category) {
        case KeyCategory::kMouseButton:
            return TableItem(KeyCategory::kMouseButton, fields.mouseButtonItem).value_or(current);
        case KeyCategory::kHorizontalRepeat: {
            const uint8_t count = RepeatCount(fields.swingCount, false);
            return {kFunctionHorizontalRepeat, RepeatTiming(fields.swingDelay, fields.swingSpeed),
                    fields.swingDirectionItem == 1 ? static_cast<uint8_t>(count | kDirectionBit)
                                                   : count};
        }
        case KeyCategory::kVerticalRepeat: {
            const bool down = fields.wheelDirectionItem == 1;
            const uint8_t count = RepeatCount(fields.wheelCount, down);
            return {kFunctionVerticalRepeat, RepeatTiming(fields.wheelDelay, fields.wheelSpeed),
                    down ? static_cast<uint8_t>((128 - count) | kDirectionBit) : count};
        }
        case KeyCategory::kDpi:
            return TableItem(KeyCategory::kDpi, fields.dpiItem).value_or(current);
        case KeyCategory::kFire:
            return {kFunctionFire, ByteField(fields.fireInterval), ByteField(fields.fireCount)};
        case KeyCategory::kKeyboard: {
            const int option = fields.modifierOption;
            const uint8_t modifiers =
                option >= 1 && option < kModifierOptionCount ? 1 << (option - 1) : 0;
            return {kFunctionKeyboard, modifiers,
                    fields.keyNameKey.empty() ? uint8_t{0} : current.f0};
        }
        case KeyCategory::kMedia:
            return TableItem(KeyCategory::kMedia, fields.mediaItem).value_or(current);
        case KeyCategory::kSystem:
            return TableItem(KeyCategory::kSystem, fields.systemItem).value_or(current);
        case KeyCategory::kMacro:
            return EncodeMacro(fields, current, macroCount);
        case KeyCategory::kGun:
            if (fields.gunItem < 0 || static_cast<size_t>(fields.gunItem) >= kGunCount) {
                return current;
            }
            return {kFunctionGun, static_cast<uint8_t>(fields.gunItem), 0};
        case KeyCategory::kOfficeShortcut:
            return TableItem(KeyCategory::kOfficeShortcut, fields.officeItem).value_or(current);
        case KeyCategory::kNone:
            break;
    }
    return current;
}

KeyFunction DecodeFunction(KeyFunction function, size_t macroCount, KeyAssignmentFields& fields) {
    KeyFunction remembered = function;
    switch (function.f2) {
        case kFunctionNone:
            fields.category = KeyCategory::kNone;
            break;
        case kFunctionMouseButton:
            fields.category = KeyCategory::kMouseButton;
            fields.mouseButtonItem = ItemOf(KeyCategory::kMouseButton, function);
            break;
        case kFunctionDpi:
            fields.category = KeyCategory::kDpi;
            fields.dpiItem = ItemOf(KeyCategory::kDpi, function);
            break;
        case kFunctionConsumer:
            fields.category = KeyCategory::kMedia;
            fields.mediaItem = ItemOf(KeyCategory::kMedia, function);
            break;
        case kFunctionSystem:
            fields.category = KeyCategory::kSystem;
            fields.systemItem = ItemOf(KeyCategory::kSystem, function);
            break;
        case kFunctionHorizontalRepeat:
        case kFunctionVerticalRepeat: {
            const bool horizontal = function.f2 == kFunctionHorizontalRepeat;
            const bool second = (function.f0 & kDirectionBit) != 0;
            const int count = !second      ? function.f0
                              : horizontal ? function.f0 & kCountMask
                                           : 128 - (function.f0 & kCountMask);
            fields.category =
                horizontal ? KeyCategory::kHorizontalRepeat : KeyCategory::kVerticalRepeat;
            (horizontal ? fields.swingDirectionItem : fields.wheelDirectionItem) = second ? 1 : 0;
            (horizontal ? fields.swingCount : fields.wheelCount) = std::to_string(count);
            (horizontal ? fields.swingDelay : fields.wheelDelay) = std::to_string(function.f1 / 16);
            (horizontal ? fields.swingSpeed : fields.wheelSpeed) =
                std::to_string(function.f1 & 0x0F);
            break;
        }
        case kFunctionFire:
            fields.category = KeyCategory::kFire;
            fields.fireInterval = std::to_string(function.f1);
            fields.fireCount = std::to_string(function.f0);
            break;
        case kFunctionKeyboard:
            DecodeKeyboard(remembered, fields);
            break;
        case kFunctionMacroMode:
        case kFunctionMacroRepeat:
            DecodeMacro(function, macroCount, fields);
            break;
        case kFunctionGun:
            fields.category = KeyCategory::kGun;
            fields.gunItem = function.f1;
            break;
        case kFunctionOfficeEmpty:
            fields.category = KeyCategory::kOfficeShortcut;
            fields.officeItem = -1;
            break;
        default:
            fields.category = std::nullopt;
            break;
    }
    return remembered;
}
