#include "keys/KeyFunctionName.h"

#include "keys/KeyTables.h"

namespace {

FunctionLabel Keys(std::vector<std::string_view> keys) {
    return {FunctionLabel::Kind::kLanguageKeys, std::move(keys), {}};
}
FunctionLabel Key(std::string_view key) {
    return Keys({key});
}
FunctionLabel Text(std::string text) {
    return {FunctionLabel::Kind::kText, {}, std::move(text)};
}
FunctionLabel Unchanged() {
    return {};
}

FunctionLabel TableName(KeyCategory category, KeyFunction function) {
    const auto item = FindFunctionItem(category, function.f1, function.f0);
    if (!item) {
        return Unchanged();
    }
    return Key(KeyNameTable()[FunctionTableOf(category)[*item].nameIndex]);
}

// A keyboard function that is not a key of the table on its own: the modifiers it holds and
// its key, joined. An office shortcut is shown by its own name.
FunctionLabel CombinationName(KeyFunction function) {
    std::vector<std::string_view> keys;
    if (function.f2 == kFunctionKeyboard) {
        if (function.f1 != kOfficeModifier) {
            for (size_t row = 0; row < kModifierRowCount; ++row) {
                if ((function.f1 & ModifierBit(row)) != 0) {
                    keys.push_back(KeyTableName(row));
                }
            }
        }
        if (function.f0 != 0) {
            if (const auto row = FindKeyRowByUsage(function.f0)) {
                keys.push_back(KeyTableName(*row));
            }
        }
    }
    const auto office = FindFunctionItem(KeyCategory::kOfficeShortcut, function.f1, function.f0);
    if (!keys.empty() && office) {
        return TableName(KeyCategory::kOfficeShortcut, function);
    }
    return Keys(std::move(keys));
}

FunctionLabel KeyboardName(KeyFunction function) {
    if (const auto row = FindKeyRowByParameters(function.f1, function.f0)) {
        return Key(KeyTableName(*row));
    }
    if (function.f1 == 0 && function.f0 == 0) {
        return Key(kNothingName);
    }
    return CombinationName(function);
}

FunctionLabel FactoryName(KeyFunction function) {
    if (function.f2 == kFunctionFactory) {
        if (function.f1 == kSmartKeyCode) {
            return Key(kSmartKeyName);
        }
        if (function.f1 == kNothingCode) {
            return Key(kNothingName);
        }
    }
    if (const auto row = FindKeyRow(function)) {
        return Key(KeyTableName(*row));
    }
    return Unchanged();
}

}  // namespace

FunctionLabel FunctionName(KeyFunction function, std::span<const std::string> macroNames,
                           KeyFamily family) {
    const bool keyboard = family == KeyFamily::kKeyboard;
    switch (function.f2) {
        case kFunctionNone:
        case kFunctionKeyboard:
            return KeyboardName(function);
        case kFunctionMouseButton:
            return TableName(KeyCategory::kMouseButton, function);
        case kFunctionDpi:
            return TableName(KeyCategory::kDpi, function);
        case kFunctionConsumer:
            return TableName(KeyCategory::kMedia, function);
        case kFunctionSystem:
            return TableName(KeyCategory::kSystem, function);
        case kFunctionFire:
            return Key(kFireName);
        case kFunctionHorizontalRepeat:
            return Key((function.f0 & 0x80) != 0 ? "mouse_key_right_Swing"
                                                 : "mouse_key_left_Swing");
        case kFunctionVerticalRepeat:
            return Key((function.f0 & 0x80) != 0 ? "mouse_key_down_Swing" : "mouse_key_up_Swing");
        case kFunctionMacroMode:
        case kFunctionMacroRepeat:
            return Text(function.f1 < macroNames.size() ? macroNames[function.f1] : std::string());
        case kFunctionDpiShift:
            return Key(kDpiShiftName);
        case kFunctionOfficeShortcut:
            return TableName(KeyCategory::kOfficeShortcut, function);
        case kFunctionFactory:
            return FactoryName(function);
        // Types the key picture never names: the key keeps what it shows.
        case 0x15:
        case 0x21:
        case 0x50:
        case 0x60:
        case kFunctionOfficeEmpty:
        case 0xC0:
            return Unchanged();
        default:
            break;
    }
    if (function == KeyFunction{kFunctionShowWindow, 0, 0}) {
        return Key(kShowWindowName);
    }
    if (function.f2 == kFunctionGun && !keyboard) {
        const auto name = GunName(function.f1);
        return name.empty() ? Unchanged() : Key(name);
    }
    if (function.f2 == kFunctionFactoryMacro && keyboard) {
        return FactoryName(function);
    }
    return Text(std::string(kUnknownFunctionText));
}
