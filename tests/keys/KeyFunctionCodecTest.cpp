#include "keys/KeyFunctionCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "keys/KeyTables.h"

namespace {

constexpr KeyFunction kPrevious = {0x20, 0, 0x04};

KeyAssignmentFields InCategory(KeyCategory category) {
    KeyAssignmentFields fields;
    fields.category = category;
    return fields;
}

TEST(ParseDecimal, ReadsLeadingDigitsOnly) {
    EXPECT_EQ(ParseDecimal("42"), 42);
    EXPECT_EQ(ParseDecimal("  7x9"), 7);
    EXPECT_EQ(ParseDecimal("-3"), -3);
    EXPECT_EQ(ParseDecimal("abc"), 0);
    EXPECT_EQ(ParseDecimal(""), 0);
    EXPECT_EQ(ParseDecimal("99999999999999999999999"), 2147483647);
}

TEST(KeyFunction, StoredIntegerKeepsTheLowThreeBytes) {
    EXPECT_EQ((KeyFunction{0x20, 0x01, 0x06}).ToStored(), 0x200106);
    EXPECT_EQ(KeyFunction::FromStored(0x147802), (KeyFunction{0x14, 0x78, 0x02}));
    EXPECT_EQ(KeyFunction::FromStored(0x7F200106), (KeyFunction{0x20, 0x01, 0x06}));
    EXPECT_EQ(KeyFunction::FromStored(-1), (KeyFunction{0xFF, 0xFF, 0xFF}));
}

TEST(EncodeFunction, CtrlWithCapturedKeyC) {
    auto fields = InCategory(KeyCategory::kKeyboard);
    fields.modifierOption = 1;
    fields.keyNameKey = "keyboard_key_C";
    EXPECT_EQ(EncodeFunction(fields, {0x20, 0, 0x06}, 0), (KeyFunction{0x20, 0x01, 0x06}));
    fields.keyNameKey.clear();
    EXPECT_EQ(EncodeFunction(fields, {0x20, 0, 0x06}, 0), (KeyFunction{0x20, 0x01, 0}));
}

TEST(EncodeFunction, RepeatMovesPackTimingAndDirection) {
    auto wheel = InCategory(KeyCategory::kVerticalRepeat);
    wheel.wheelDirectionItem = 1;
    wheel.wheelCount = "3";
    wheel.wheelDelay = "2";
    wheel.wheelSpeed = "5";
    const KeyFunction down = EncodeFunction(wheel, kPrevious, 0);
    EXPECT_EQ(down, (KeyFunction{0x12, 0x25, 0xFD}));

    KeyAssignmentFields shown;
    DecodeFunction(down, 0, shown);
    EXPECT_EQ(shown.category, KeyCategory::kVerticalRepeat);
    EXPECT_EQ(shown.wheelDirectionItem, 1);
    EXPECT_EQ(shown.wheelCount, "3");
    EXPECT_EQ(shown.wheelDelay, "2");
    EXPECT_EQ(shown.wheelSpeed, "5");

    auto swing = InCategory(KeyCategory::kHorizontalRepeat);
    swing.swingDirectionItem = 1;
    swing.swingCount = "5";
    const KeyFunction right = EncodeFunction(swing, kPrevious, 0);
    EXPECT_EQ(right, (KeyFunction{0x11, 0, 0x85}));
    DecodeFunction(right, 0, shown);
    EXPECT_EQ(shown.swingDirectionItem, 1);
    EXPECT_EQ(shown.swingCount, "5");
}

TEST(EncodeFunction, MacroPlayModesAndRepeat) {
    auto fields = InCategory(KeyCategory::kMacro);
    fields.macroItem = 1;
    fields.macroPlayModeItem = 2;
    EXPECT_EQ(EncodeFunction(fields, kPrevious, 3), (KeyFunction{0x70, 1, 2}));
    fields.macroPlayModeItem = kMacroRepeatItem;
    fields.macroRepeat = "5";
    EXPECT_EQ(EncodeFunction(fields, kPrevious, 3), (KeyFunction{0x71, 1, 5}));
}

// A selection that names nothing keeps the key's previous function.
TEST(EncodeFunction, NothingSelectedKeepsThePreviousFunction) {
    auto macro = InCategory(KeyCategory::kMacro);
    macro.macroItem = -1;
    EXPECT_EQ(EncodeFunction(macro, kPrevious, 3), kPrevious);
    macro.macroItem = 3;
    EXPECT_EQ(EncodeFunction(macro, kPrevious, 3), kPrevious);

    const std::pair<KeyCategory, int KeyAssignmentFields::*> tables[] = {
        {KeyCategory::kMouseButton, &KeyAssignmentFields::mouseButtonItem},
        {KeyCategory::kDpi, &KeyAssignmentFields::dpiItem},
        {KeyCategory::kMedia, &KeyAssignmentFields::mediaItem},
        {KeyCategory::kSystem, &KeyAssignmentFields::systemItem},
        {KeyCategory::kOfficeShortcut, &KeyAssignmentFields::officeItem},
        {KeyCategory::kGun, &KeyAssignmentFields::gunItem},
    };
    for (const auto& [category, item] : tables) {
        auto fields = InCategory(category);
        fields.*item = -1;
        EXPECT_EQ(EncodeFunction(fields, kPrevious, 0), kPrevious);
        fields.*item = 99;
        EXPECT_EQ(EncodeFunction(fields, kPrevious, 0), kPrevious);
    }
    EXPECT_EQ(EncodeFunction(KeyAssignmentFields{}, kPrevious, 0), kPrevious);
}

// A value beyond a field's range is taken as the nearest one the field holds, and the panel
// shows that value again: nothing wraps into an unrelated number.
TEST(EncodeFunction, FieldsOutOfRangeAreClampedAndShownBackAsSent) {
    using Edit = std::string KeyAssignmentFields::*;
    struct Case {
        KeyCategory category;
        int direction;  // item of the category's direction combo; -1 for none
        std::vector<std::pair<Edit, std::string>> typed;
        KeyFunction sent;
        std::vector<std::pair<Edit, std::string>> shown;
    };
    using F = KeyAssignmentFields;
    const Case cases[] = {
        {KeyCategory::kFire,
         -1,
         {{&F::fireInterval, "300"}, {&F::fireCount, "-5"}},
         {0x14, 255, 0},
         {{&F::fireInterval, "255"}, {&F::fireCount, "0"}}},
        {KeyCategory::kHorizontalRepeat,
         0,
         {{&F::swingCount, "200"}, {&F::swingDelay, "18"}, {&F::swingSpeed, "-1"}},
         {0x11, 0xF0, 127},
         {{&F::swingCount, "127"}, {&F::swingDelay, "15"}, {&F::swingSpeed, "0"}}},
        {KeyCategory::kHorizontalRepeat,
         1,
         {{&F::swingCount, "200"}},
         {0x11, 0, 0xFF},
         {{&F::swingCount, "127"}}},
        {KeyCategory::kVerticalRepeat,
         1,
         {{&F::wheelCount, "0"}},
         {0x12, 0, 0xFF},
         {{&F::wheelCount, "1"}}},
        {KeyCategory::kVerticalRepeat,
         1,
         {{&F::wheelCount, "500"}},
         {0x12, 0, 0x81},
         {{&F::wheelCount, "127"}}},
        {KeyCategory::kVerticalRepeat,
         0,
         {{&F::wheelCount, "-3"}, {&F::wheelSpeed, "99"}},
         {0x12, 0x0F, 0},
         {{&F::wheelCount, "0"}, {&F::wheelSpeed, "15"}}},
    };
    for (const Case& c : cases) {
        auto fields = InCategory(c.category);
        fields.swingDirectionItem = fields.wheelDirectionItem = c.direction;
        for (const auto& [edit, text] : c.typed) {
            fields.*edit = text;
        }
        const KeyFunction sent = EncodeFunction(fields, kPrevious, 0);
        EXPECT_EQ(sent, c.sent) << c.typed.front().second;
        KeyAssignmentFields shown;
        DecodeFunction(sent, 0, shown);
        for (const auto& [edit, text] : c.shown) {
            EXPECT_EQ(shown.*edit, text) << c.typed.front().second;
        }
    }
    auto macro = InCategory(KeyCategory::kMacro);
    macro.macroItem = 0;
    macro.macroPlayModeItem = kMacroRepeatItem;
    macro.macroRepeat = "1000";
    EXPECT_EQ(EncodeFunction(macro, kPrevious, 1), (KeyFunction{0x71, 0, 255}));
}

TEST(EncodeFunction, FireAndGunTakeTheirFields) {
    auto fire = InCategory(KeyCategory::kFire);
    fire.fireInterval = "120";
    fire.fireCount = "2";
    EXPECT_EQ(EncodeFunction(fire, kPrevious, 0), (KeyFunction{0x14, 120, 2}));
    auto gun = InCategory(KeyCategory::kGun);
    gun.gunItem = 3;
    EXPECT_EQ(EncodeFunction(gun, kPrevious, 0), (KeyFunction{0x72, 3, 0}));
}

TEST(DecodeFunction, ModifiersShareOptionsLeftAndRight) {
    for (size_t row = 0; row < kModifierRowCount; ++row) {
        EXPECT_EQ(ModifierOptionOfRow(row), static_cast<int>(row % 4) + 1) << row;
    }
}

TEST(DecodeFunction, ModifierBytesItCannotShowAreDropped) {
    KeyAssignmentFields fields;
    // Ctrl and Shift together: no single option, so none is selected and f1 is forgotten.
    EXPECT_EQ(DecodeFunction({0x20, 0x03, 0x06}, 0, fields), (KeyFunction{0x20, 0, 0x06}));
    EXPECT_EQ(fields.category, KeyCategory::kKeyboard);
    EXPECT_EQ(fields.modifierOption, 0);
    EXPECT_EQ(fields.keyNameKey, "keyboard_key_C");

    // A key the table does not have: nothing is shown and nothing is remembered.
    EXPECT_EQ(DecodeFunction({0x20, 0, 0xF0}, 0, fields), (KeyFunction{0x20, 0, 0}));
    EXPECT_EQ(fields.modifierOption, -1);
    EXPECT_TRUE(fields.keyNameKey.empty());

    // Above 128 nothing is filled in.
    fields.keyNameKey = "keyboard_key_Z";
    EXPECT_EQ(DecodeFunction({0x20, 0x81, 0x06}, 0, fields), (KeyFunction{0x20, 0x81, 0x06}));
    EXPECT_EQ(fields.keyNameKey, "keyboard_key_Z");
}

TEST(DecodeFunction, MacrosBeyondTheLibrarySelectNothing) {
    KeyAssignmentFields fields;
    DecodeFunction({0x71, 1, 5}, 2, fields);
    EXPECT_EQ(fields.category, KeyCategory::kMacro);
    EXPECT_EQ(fields.macroItem, 1);
    EXPECT_EQ(fields.macroPlayModeItem, kMacroRepeatItem);
    EXPECT_TRUE(fields.macroRepeatVisible);
    EXPECT_EQ(fields.macroRepeat, "5");

    DecodeFunction({0x71, 2, 5}, 2, fields);
    EXPECT_EQ(fields.macroItem, -1);
    EXPECT_FALSE(fields.macroRepeatVisible);

    DecodeFunction({0x70, 0, 3}, 2, fields);
    EXPECT_EQ(fields.macroItem, 0);
    EXPECT_EQ(fields.macroPlayModeItem, 3);
    EXPECT_FALSE(fields.macroRepeatVisible);
}

TEST(DecodeFunction, CategoriesOfTheOtherTypes) {
    KeyAssignmentFields fields;
    DecodeFunction({0xB0, 1, 2}, 0, fields);
    EXPECT_EQ(fields.category, KeyCategory::kOfficeShortcut);
    EXPECT_EQ(fields.officeItem, -1);
    DecodeFunction({0x72, 2, 0}, 0, fields);
    EXPECT_EQ(fields.category, KeyCategory::kGun);
    EXPECT_EQ(fields.gunItem, 2);
    DecodeFunction({0x14, 120, 2}, 0, fields);
    EXPECT_EQ(fields.category, KeyCategory::kFire);
    EXPECT_EQ(fields.fireInterval, "120");
    EXPECT_EQ(fields.fireCount, "2");
    DecodeFunction({0x10, 0x20, 0}, 0, fields);
    EXPECT_EQ(fields.category, KeyCategory::kMouseButton);
    EXPECT_EQ(fields.mouseButtonItem, -1);
    DecodeFunction({0xA0, 0x01, 0}, 0, fields);
    EXPECT_FALSE(fields.category.has_value());
    DecodeFunction({0, 0, 0}, 0, fields);
    EXPECT_EQ(fields.category, KeyCategory::kNone);
}

}  // namespace
