#include "keys/KeyTableUpload.h"

#include <gtest/gtest.h>

#include <vector>

#include "keys/KeyPositionTable.h"

namespace {

constexpr KeyFunction kKeyA = {0x20, 0, 0x04};
constexpr KeyFunction kKeyB = {0x20, 0, 0x05};
constexpr KeyFunction kKeyC = {0x20, 0, 0x06};
constexpr KeyFunction kKeyD = {0x20, 0, 0x07};

KeyFunction Macro(uint8_t index) {
    return {kFunctionMacroMode, index, 0};
}

KeyFunction SlotBytes(const std::vector<uint8_t>& table, size_t slot) {
    return {table[3 * slot], table[3 * slot + 1], table[3 * slot + 2]};
}

// Four keys on a device whose key table has five slots; key 2 has no slot on the device.
class KeyTableUploadTest : public ::testing::Test {
protected:
    std::vector<uint8_t> deviceTable = {0x20, 0,    0x04, 0x20, 0,    0x05, 0xAB, 0xCD,
                                        0xEF, 0x20, 0,    0x07, 0x20, 0,    0x06};
    std::vector<uint8_t> slotOfKey = {0, 1, kKeyboardNoSlot, 4};
    KeySlotMap slots{slotOfKey, kKeyboardNoSlot};
    std::vector<KeyAssignment> keys = {
        {kKeyA, kKeyA}, {kKeyB, kKeyB}, {kKeyD, kKeyD}, {kKeyC, kKeyC}};
};

TEST_F(KeyTableUploadTest, MacrosAreRenumberedInOrderOfFirstUse) {
    keys[0].assignment = Macro(4);
    keys[1].assignment = {kFunctionMacroRepeat, 2, 9};
    keys[3].assignment = Macro(4);
    const auto upload = BuildKeyTableUpload(deviceTable, keys, slots, 5);
    EXPECT_EQ(upload.macroOrder, (std::vector<uint8_t>{4, 2}));
    EXPECT_EQ(ListMacros(keys, slots, 5), upload.macroOrder);
    EXPECT_EQ(SlotBytes(upload.table, 0), Macro(0));
    EXPECT_EQ(SlotBytes(upload.table, 1), (KeyFunction{kFunctionMacroRepeat, 1, 9}));
    EXPECT_EQ(SlotBytes(upload.table, 4), Macro(0));
    // The key list keeps the library indices.
    EXPECT_EQ(keys[0].assignment, Macro(4));
}

TEST_F(KeyTableUploadTest, MacroBeyondTheLibraryFallsBackToTheDefault) {
    keys[0].assignment = Macro(7);
    keys[1].assignment = Macro(1);
    const auto upload = BuildKeyTableUpload(deviceTable, keys, slots, 5);
    EXPECT_EQ(SlotBytes(upload.table, 0), kKeyA);
    EXPECT_EQ(SlotBytes(upload.table, 1), Macro(0));
    EXPECT_EQ(upload.macroOrder, (std::vector<uint8_t>{1}));
    EXPECT_EQ(ListMacros(keys, slots, 5), upload.macroOrder);
}

TEST_F(KeyTableUploadTest, KeysTheDeviceLacksAreNeitherWrittenNorListed) {
    keys[2].assignment = Macro(0);
    keys[3].assignment = {0x99, 1, 2};  // a type the program does not know goes out unchanged
    const auto upload = BuildKeyTableUpload(deviceTable, keys, slots, 5);
    EXPECT_TRUE(upload.macroOrder.empty());
    EXPECT_EQ(SlotBytes(upload.table, 2), (KeyFunction{0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(SlotBytes(upload.table, 3), kKeyD);
    EXPECT_EQ(SlotBytes(upload.table, 4), (KeyFunction{0x99, 1, 2}));
}

TEST_F(KeyTableUploadTest, SlotsOutsideTheTableAreSkippedButKeepTheMacroOrder) {
    slotOfKey = {0, 1, 200, 3};
    keys[2].assignment = Macro(3);
    keys[3].assignment = Macro(1);
    const auto upload = BuildKeyTableUpload(deviceTable, keys, slots, 5);
    EXPECT_EQ(upload.table.size(), deviceTable.size());
    EXPECT_EQ(upload.macroOrder, (std::vector<uint8_t>{3, 1}));
    EXPECT_EQ(ListMacros(keys, slots, 5), upload.macroOrder);
    EXPECT_EQ(SlotBytes(upload.table, 3), Macro(1));
}

TEST_F(KeyTableUploadTest, DanglingMacrosAreResetToTheirDefaults) {
    keys[1].assignment = Macro(5);
    keys[3].assignment = Macro(4);
    EXPECT_TRUE(ResetDanglingMacros(keys, 5));
    EXPECT_EQ(keys[1].assignment, kKeyB);
    EXPECT_EQ(keys[3].assignment, Macro(4));
    EXPECT_FALSE(ResetDanglingMacros(keys, 5));
}

TEST(KeyPositionMap, FirstMatchingSlotWinsAndEmptyPositionsGetNone) {
    const std::vector<KeyFunction> factory = {kKeyA, kNoFactoryKey, kKeyB, kKeyC};
    // Slot 3 repeats A, slot 2 is an empty key, C sits beyond the reported slot count.
    const std::vector<uint8_t> table = {0x20, 0,    0x05, 0x20, 0,    0x04, 0x20, 0,
                                        0,    0x20, 0,    0x04, 0x20, 0,    0x06};
    EXPECT_EQ(BuildKeyPositionMap(table, 4, factory, kKeyboardNoSlot),
              (std::vector<uint8_t>{1, kKeyboardNoSlot, 0, kKeyboardNoSlot}));
    EXPECT_EQ(BuildKeyPositionMap(table, 99, factory, kMouseNoSlot),
              (std::vector<uint8_t>{1, kMouseNoSlot, 0, 4}));
}

TEST(KeyPositionMap, ReassignedKeysAreFoundByWhatTheyWereLastSent) {
    constexpr KeyFunction kMute{kFunctionConsumer, 0xE2, 0};
    const std::vector<KeyFunction> factory = {kKeyA, kNoFactoryKey, kKeyB, kKeyC};
    // Key A now sends B and key B sends A: swapped contents, fixed slots 0, 2, 3.
    const std::vector<uint8_t> swapped = {0x20, 0, 0x05, 0, 0, 0, 0x20, 0, 0x04, 0x20, 0, 0x06};
    EXPECT_EQ(BuildKeyPositionMap(swapped, 4, factory,
                                  std::vector{kKeyB, kNoFactoryKey, kKeyA, kKeyC}, kKeyboardNoSlot),
              (std::vector<uint8_t>{0, kKeyboardNoSlot, 2, 3}));
    // The keyboard never got what the list says (another program reset it): factory functions.
    const std::vector<uint8_t> factoryTable = {0x20, 0, 0x04, 0,    0, 0,
                                               0x20, 0, 0x05, 0x20, 0, 0x06};
    EXPECT_EQ(BuildKeyPositionMap(factoryTable, 4, factory,
                                  std::vector{kMute, kNoFactoryKey, kKeyB, kKeyC}, kKeyboardNoSlot),
              (std::vector<uint8_t>{0, kKeyboardNoSlot, 2, 3}));
    // Two keys sending the same function take its slots in order.
    const std::vector<uint8_t> twice = {0x20, 0, 0x06, 0, 0, 0, 0x20, 0, 0x05, 0x20, 0, 0x06};
    EXPECT_EQ(BuildKeyPositionMap(twice, 4, factory,
                                  std::vector{kKeyC, kNoFactoryKey, kKeyB, kKeyC}, kKeyboardNoSlot),
              (std::vector<uint8_t>{0, kKeyboardNoSlot, 2, 3}));
}

TEST(KeyPositionMap, FactoryTablesHoldTheFixedPositions) {
    const auto keyboard = KeyboardFactoryFunctions();
    ASSERT_EQ(keyboard.size(), kKeyboardKeyPositions);
    EXPECT_EQ(keyboard[0], (KeyFunction{0x20, 0, 0x29}));
    EXPECT_EQ(keyboard[12], (KeyFunction{0x20, 0, 0x45}));
    EXPECT_EQ(keyboard[16], (KeyFunction{0xA0, 0x1B, 0}));
    EXPECT_EQ(keyboard[17], (KeyFunction{0xA0, 0x24, 0}));
    EXPECT_EQ(keyboard[31], (KeyFunction{0x20, 0, 0x27}));
    EXPECT_EQ(keyboard[84], (KeyFunction{0x20, 0x02, 0}));
    EXPECT_EQ(keyboard[110], (KeyFunction{0xA0, 0x01, 0}));
    EXPECT_EQ(keyboard[124], (KeyFunction{0xD0, 0xA2, 5}));
    EXPECT_EQ(keyboard[125], (KeyFunction{0x20, 0x80, 0}));
    size_t empty = 0;
    for (const KeyFunction& function : keyboard) {
        empty += function == kNoFactoryKey ? 1 : 0;
    }
    EXPECT_EQ(empty, 3 + 1 + 44u);  // 18-20, 104, 126-169

    const auto mouse = MouseFactoryFunctions();
    ASSERT_EQ(mouse.size(), kMouseButtons);
    EXPECT_EQ(mouse[9], (KeyFunction{0x16, 0x90, 0x01}));
    EXPECT_EQ(mouse[10], (KeyFunction{0x14, 120, 2}));
}

}  // namespace
