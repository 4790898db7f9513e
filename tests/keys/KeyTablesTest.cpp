#include "keys/KeyTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keys/KeyFunctionCodec.h"
#include "keys/KeyFunctionName.h"

namespace {

TEST(KeyTables, NameTableHasOneGapAndKeyRowsHaveDistinctNames) {
    const auto names = KeyNameTable();
    ASSERT_EQ(names.size(), kKeyNameTableSize);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].empty(), i == 203) << i;
    }
    EXPECT_EQ(names[60], "keyboard_key_LCtrl");
    EXPECT_EQ(names[201], "keyboard_key_GM");
    EXPECT_EQ(names[202], "keyboard_key_COLOR");
    EXPECT_EQ(names[219], "mouse_text");

    std::set<std::string_view> rowNames;
    for (size_t row = 0; row < kKeyTableSize; ++row) {
        rowNames.insert(KeyTableName(row));
    }
    EXPECT_EQ(rowNames.size(), kKeyTableSize);
}

TEST(KeyTables, RowsWithFixedValuesSitWhereExpected) {
    const auto table = KeyTable();
    EXPECT_EQ(KeyTableName(53), "keyboard_key_xiegang");
    EXPECT_EQ(KeyTableName(57), "keyboard_key_<");
    EXPECT_EQ(KeyTableName(60), "keyboard_key_Caplk");
    EXPECT_EQ(table[91].virtualKey, 0x0101);
    EXPECT_EQ(table[91].function, (KeyFunction{0x20, 0, 0x58}));
    EXPECT_EQ(table[103].function, (KeyFunction{0x20, 0, 0x65}));
    EXPECT_EQ(table[113].function, (KeyFunction{0x20, 0, 0x32}));
    EXPECT_EQ(KeyTableName(130), "wed_stop");
    EXPECT_EQ(HidUsage(130), 0x0226);
    EXPECT_EQ(table[132].virtualKey, 0x0103);
    EXPECT_EQ(table[139].function, (KeyFunction{0xD0, 0xA2, 5}));
    EXPECT_EQ(table[141].function, (KeyFunction{0xA0, 0x1B, 0}));
}

// Every row of the key table is its own function: found again by its bytes, by its stored
// integer, by its virtual key where that is unique, shown under its category with its name,
// and encoded back from what the panel shows.
TEST(KeyTables, EveryKeyRowEncodesAndDecodesToItself) {
    const auto table = KeyTable();
    for (size_t row = 0; row < table.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const KeyFunction function = table[row].function;
        EXPECT_EQ(FindKeyRow(function), row);
        EXPECT_EQ(KeyFunction::FromStored(function.ToStored()), function);

        KeyAssignmentFields fields;
        const KeyFunction remembered = DecodeFunction(function, 0, fields);
        EXPECT_EQ(remembered, function);
        EXPECT_EQ(fields.category, CategoryOf(function));
        // The panel offers one option per modifier pair, so a right Shift, Alt or Windows key
        // is put back as the left one (right Ctrl is shown as an office shortcut instead).
        const bool rightModifier = row >= 5 && row < kModifierRowCount;
        EXPECT_EQ(EncodeFunction(fields, remembered, 0),
                  rightModifier ? table[row - 4].function : function);

        const FunctionLabel label = FunctionName(function, {}, KeyFamily::kKeyboard);
        ASSERT_EQ(label.kind, FunctionLabel::Kind::kLanguageKeys);
        ASSERT_EQ(label.keys.size(), 1u);
        if (function.f2 == kFunctionConsumer || function.f2 == kFunctionSystem) {
            const auto category = *CategoryOf(function);
            const auto item = FindFunctionItem(category, function.f1, function.f0);
            ASSERT_TRUE(item.has_value());
            EXPECT_EQ(label.keys[0], KeyNameTable()[FunctionTableOf(category)[*item].nameIndex]);
        } else {
            EXPECT_EQ(label.keys[0], KeyTableName(row));
        }

        if (row < kModifierRowCount) {
            EXPECT_EQ(ModifierBit(row), 1u << row);
            if (function.f1 != kOfficeModifier) {
                EXPECT_EQ(fields.modifierOption, ModifierOptionOfRow(row));
                EXPECT_TRUE(fields.keyNameKey.empty());
            }
        } else {
            EXPECT_EQ(ModifierBit(row), 0);
            if (function.f2 == kFunctionKeyboard) {
                EXPECT_EQ(HidUsage(row), function.f0);
                EXPECT_EQ(fields.modifierOption, 0);
                EXPECT_EQ(fields.keyNameKey, KeyTableName(row));
            }
        }
    }
}

TEST(KeyTables, EveryScanCodeRowIsFoundByItsCode) {
    const auto scanCodes = ScanCodeTable();
    ASSERT_EQ(scanCodes.size(), kScanCodeTableSize);
    for (size_t row = 0; row < scanCodes.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(scanCodes[row].virtualKey, KeyTable()[row].virtualKey);
        EXPECT_EQ(FindScanCodeRow(scanCodes[row].scanCode, scanCodes[row].extended), row);
    }
    // Keys that share a make code differ by the prefix.
    EXPECT_EQ(FindScanCodeRow(0x45, false), 75u);  // Pause
    EXPECT_EQ(FindScanCodeRow(0x45, true), 86u);   // Num Lock
    EXPECT_EQ(FindScanCodeRow(0x37, true), 73u);   // Print Screen
    EXPECT_EQ(FindScanCodeRow(0x1D, true), 4u);    // right Ctrl
    EXPECT_FALSE(FindScanCodeRow(0x00, false).has_value());
}

TEST(KeyTables, VirtualKeysFindTheFirstRowThatHasThem) {
    EXPECT_EQ(FindKeyRowByVirtualKey('C'), 10u);
    EXPECT_EQ(FindKeyRowByVirtualKey(0xBF), 59u);  // "/" comes before K42, which shares it
    EXPECT_FALSE(FindKeyRowByVirtualKey(0).has_value());
}

TEST(KeyTables, MouseEventsAreNamedFromTheirOwnRange) {
    const auto events = MouseEventTable();
    ASSERT_EQ(events.size(), kMouseEventTableSize);
    EXPECT_EQ(MouseEventName(0), "mouse_key_left");
    EXPECT_EQ(MouseEventName(8), "mouse_key_back");
    EXPECT_EQ(events[8].buttonBit, 0x08);
    EXPECT_EQ(MouseEventName(13), "mouse_move_to_down_text");
    EXPECT_EQ(MouseEventName(14), "mouse_cursor_text");
    EXPECT_EQ(events[14].category, 0x12);
    EXPECT_EQ(MouseEventName(15), "");
}

// Every item of every category list decodes to its own item and encodes back to its function.
TEST(KeyTables, EveryFunctionTableItemEncodesAndDecodesToItself) {
    const KeyCategory categories[] = {KeyCategory::kMouseButton, KeyCategory::kDpi,
                                      KeyCategory::kMedia, KeyCategory::kSystem,
                                      KeyCategory::kOfficeShortcut};
    const std::pair<KeyCategory, int KeyAssignmentFields::*> items[] = {
        {KeyCategory::kMouseButton, &KeyAssignmentFields::mouseButtonItem},
        {KeyCategory::kDpi, &KeyAssignmentFields::dpiItem},
        {KeyCategory::kMedia, &KeyAssignmentFields::mediaItem},
        {KeyCategory::kSystem, &KeyAssignmentFields::systemItem},
        {KeyCategory::kOfficeShortcut, &KeyAssignmentFields::officeItem},
    };
    const size_t sizes[] = {5, 3, 18, 3, 11};
    for (size_t c = 0; c < std::size(categories); ++c) {
        const auto table = FunctionTableOf(categories[c]);
        ASSERT_EQ(table.size(), sizes[c]);
        for (size_t item = 0; item < table.size(); ++item) {
            SCOPED_TRACE("category " + std::to_string(static_cast<int>(categories[c])) + " item " +
                         std::to_string(item));
            KeyAssignmentFields fields;
            const KeyFunction function = table[item].function;
            DecodeFunction(function, 0, fields);
            EXPECT_EQ(fields.category, categories[c]);
            EXPECT_EQ(fields.*items[c].second, static_cast<int>(item));
            EXPECT_EQ(EncodeFunction(fields, {}, 0), function);
            const auto label = FunctionName(function, {}, KeyFamily::kMouse);
            ASSERT_EQ(label.keys.size(), 1u);
            EXPECT_EQ(label.keys[0], KeyNameTable()[table[item].nameIndex]);
        }
    }
    EXPECT_EQ(KeyNameTable()[FunctionTableOf(KeyCategory::kOfficeShortcut)[10].nameIndex],
              "custem_magnify");
    EXPECT_TRUE(FunctionTableOf(KeyCategory::kMacro).empty());
}

}  // namespace
