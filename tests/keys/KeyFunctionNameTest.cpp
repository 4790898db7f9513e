#include "keys/KeyFunctionName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = FunctionLabel::Kind;

FunctionLabel Keys(std::vector<std::string_view> keys) {
    return {Kind::kLanguageKeys, keys, {}};
}
FunctionLabel Text(std::string text) {
    return {Kind::kText, {}, std::move(text)};
}

struct NameCase {
    KeyFunction function;
    KeyFamily family;
    FunctionLabel expected;
};

TEST(FunctionName, NamesEveryKindOfFunction) {
    const std::vector<std::string> macros = {"Reload", "Build"};
    const FunctionLabel unchanged;
    const FunctionLabel unknown = Text(std::string(kUnknownFunctionText));
    const auto keyboard = KeyFamily::kKeyboard;
    const auto mouse = KeyFamily::kMouse;
    const NameCase cases[] = {
        {{0x20, 0x01, 0x06}, keyboard, Keys({"keyboard_key_LCtrl", "keyboard_key_C"})},
        {{0x20, 0x03, 0}, keyboard, Keys({"keyboard_key_LCtrl", "keyboard_key_LShift"})},
        {{0x20, 0x10, 0x06}, keyboard, Keys({"custem_copy"})},
        {{0x20, 0x10, 0x05}, keyboard, Keys({"keyboard_key_B"})},
        {{0x20, 0x10, 0}, keyboard, Keys({"keyboard_key_RCtrl"})},
        {{0x20, 0, 0x04}, keyboard, Keys({"keyboard_key_A"})},
        {{0x00, 0, 0x04}, keyboard, Keys({"keyboard_key_A"})},
        {{0x20, 0, 0}, keyboard, Keys({"com_key_nothing"})},
        {{0x00, 0, 0}, mouse, Keys({"com_key_nothing"})},
        {{0x20, 0, 0xF0}, keyboard, Keys({})},
        {{0x10, 0x02, 0}, mouse, Keys({"mouse_key_right"})},
        {{0x13, 3, 0}, mouse, Keys({"mouse_key_DPI_loop"})},
        {{0x30, 0xCD, 0x00}, keyboard, Keys({"media_play"})},
        {{0x40, 0x02, 0}, keyboard, Keys({"system_sleep"})},
        {{0x14, 120, 2}, mouse, Keys({"mouse_key_fire_key"})},
        {{0x11, 0, 0x85}, mouse, Keys({"mouse_key_right_Swing"})},
        {{0x11, 0, 0x05}, mouse, Keys({"mouse_key_left_Swing"})},
        {{0x12, 0, 0xFD}, mouse, Keys({"mouse_key_down_Swing"})},
        {{0x12, 0, 0x03}, mouse, Keys({"mouse_key_up_Swing"})},
        {{0x70, 1, 0}, keyboard, Text("Build")},
        {{0x71, 0, 9}, mouse, Text("Reload")},
        {{0x70, 2, 0}, keyboard, Text("")},
        {{0x72, 1, 0}, mouse, Keys({"gun_2_txt"})},
        {{0x72, 1, 0}, keyboard, unknown},
        {{0x16, 0x90, 0x01}, mouse, Keys({"mouse_key_DPI_shift"})},
        {{0x23, 0, 0}, keyboard, Keys({"show_window"})},
        {{0x22, 0x10, 0x12}, keyboard, Keys({"custem_open"})},
        {{0xA0, 0x02, 7}, mouse, Keys({"mouse_key_smart_key"})},
        {{0xA0, 0x00, 0}, keyboard, Keys({"com_key_nothing"})},
        {{0xA0, 0x1B, 0}, mouse, Keys({"keyboard_key_GM"})},
        {{0xA0, 0x24, 0}, keyboard, unchanged},
        {{0xD0, 0xA2, 3}, keyboard, Keys({"keyboard_key_M3"})},
        {{0xD0, 0xA2, 3}, mouse, unknown},
        {{0x15, 1, 1}, keyboard, unchanged},
        {{0xB0, 0, 0}, keyboard, unchanged},
        {{0xC0, 0, 0}, mouse, unchanged},
        {{0x99, 0, 0}, keyboard, unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.function.ToStored()));
        EXPECT_EQ(FunctionName(c.function, macros, c.family), c.expected);
    }
}

}  // namespace
