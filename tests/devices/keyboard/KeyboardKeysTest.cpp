// Key tables, key maps and key-table uploads against the simulated keyboard.

#include "../../support/TempFolder.h"
#include "SimKeyboardFixture.h"
#include "devices/keyboard/KeyboardKeyUpload.h"
#include "keys/KeyPositionTable.h"
#include "platform/JsonFile.h"

namespace {

using namespace KeyboardTest;

constexpr uint8_t kReadKeyTable = 0x07;
constexpr uint8_t kWriteKeyTable = 0x09;
constexpr uint8_t kEndTransfer = 0x02;

// The factory functions as a key list: every key does what it did from the factory.
std::vector<KeyListEntry> FactoryKeyList() {
    std::vector<KeyListEntry> keys;
    const auto factory = KeyboardFactoryFunctions();
    for (size_t position = 0; position < kKeyboardEditedKeys; ++position) {
        KeyListEntry entry;
        entry.keyIndex = static_cast<uint16_t>(position);
        entry.assignment = factory[position];
        entry.defaultAssignment = factory[position];
        keys.push_back(entry);
    }
    return keys;
}

class KeyboardKeysTest : public SimKeyboardFixture {};

TEST_F(KeyboardKeysTest, MapsFollowTheKeyboardsSlotsAndLightIndices) {
    OpenPath(SimPath::Receiver);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    const KeyboardKeyMaps& maps = controller.Maps();
    EXPECT_EQ(maps.SlotCount(), SimKeyboardMemory::kKeySlots);
    EXPECT_EQ(channel.KeyTableSize(), SimKeyboardMemory::kKeySlots * 3);
    const SimKeyboardMemory memory = keyboard.Memory();
    int mapped = 0;
    for (int position = 0; position < 170; ++position) {
        const int slot = SimKeyboardMemory::FactorySlotOf(position);
        if (slot < 0) {
            EXPECT_EQ(maps.SlotOfPosition()[position], KeyboardKeyMaps::kNone) << position;
            EXPECT_EQ(maps.LedOfPosition()[position], KeyboardKeyMaps::kNone) << position;
            continue;
        }
        ++mapped;
        EXPECT_EQ(maps.SlotOfPosition()[position], slot) << position;
        EXPECT_EQ(maps.LedOfPosition()[position], memory.keyAttributes[slot]) << position;
        EXPECT_EQ(maps.PositionOfSlot(slot), position);
    }
    EXPECT_GT(mapped, 100);
}

TEST_F(KeyboardKeysTest, TooManyKeySlotsStopTheReadAfterTheInformationBlock) {
    OpenPath(SimPath::Cable);
    keyboard.EditMemory([](SimKeyboardMemory& memory) {
        memory.deviceInfo[SimKeyboardMemory::kInfoKeySlots] = 171;
    });
    EXPECT_NE(controller.ReadKeyTables(), kCommandSuccess);
    EXPECT_TRUE(SentSince(0, kReadKeyTable).empty());
    EXPECT_TRUE(SentSince(0, kEndTransfer).empty());
    EXPECT_EQ(controller.Maps().SlotOfPosition()[0], KeyboardKeyMaps::kNone);
}

TEST_F(KeyboardKeysTest, HostileTablesGiveNoSlotAndNoLightOutsideAFrame) {
    OpenPath(SimPath::Cable);
    const int escapeSlot = SimKeyboardMemory::FactorySlotOf(0);
    const int f1Slot = SimKeyboardMemory::FactorySlotOf(1);
    const int f2Slot = SimKeyboardMemory::FactorySlotOf(2);
    keyboard.EditMemory([&](SimKeyboardMemory& memory) {
        memory.keyTable[3 * escapeSlot + 2] = 0x00;  // escape's factory code is gone
        memory.keyAttributes[f1Slot] = 170;          // would write bytes 510-512 of a frame
        memory.keyAttributes[f2Slot] = 255;
    });
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    const KeyboardKeyMaps& maps = controller.Maps();
    EXPECT_EQ(maps.SlotOfPosition()[0], KeyboardKeyMaps::kNone);
    EXPECT_EQ(maps.LedOfPosition()[1], KeyboardKeyMaps::kNone);
    EXPECT_EQ(maps.SlotOfPosition()[1], f1Slot);
    EXPECT_EQ(maps.LedOfPosition()[2], KeyboardKeyMaps::kNone);
    EXPECT_FALSE(maps.PositionOfSlot(255).has_value());
    EXPECT_FALSE(maps.PositionOfSlot(-1).has_value());
}

TEST_F(KeyboardKeysTest, UploadRenumbersMacrosAndFallsBackForMissingOnes) {
    OpenPath(SimPath::Receiver);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    std::vector<KeyListEntry> keys = FactoryKeyList();
    keys[22].assignment = {kFunctionMacroMode, 3, 1};    // key "1": macro 3
    keys[23].assignment = {kFunctionMacroRepeat, 1, 5};  // key "2": macro 1
    keys[24].assignment = {kFunctionMacroMode, 7, 0};    // key "3": macro 7 of 5
    keys[25].assignment = {kFunctionMacroMode, 3, 2};    // key "4": macro 3 again
    keys[64].assignment = {kFunctionConsumer, 0x00, 0xE9};
    const size_t from = RequestCount();
    const KeyboardKeyUploadResult upload = controller.UploadKeyTable(keys, 5);
    ASSERT_EQ(upload.result, kCommandSuccess);
    EXPECT_EQ(upload.macroOrder, (std::vector<uint8_t>{3, 1}));
    EXPECT_EQ(SentSince(from, kWriteKeyTable).size(), 16u);  // 384 bytes in 24-byte chunks

    const SimKeyboardMemory memory = keyboard.Memory();
    auto slotBytes = [&](int position) {
        const int slot = SimKeyboardMemory::FactorySlotOf(position);
        return KeyFunction{memory.keyTable[3 * slot], memory.keyTable[3 * slot + 1],
                           memory.keyTable[3 * slot + 2]};
    };
    EXPECT_EQ(slotBytes(22), (KeyFunction{kFunctionMacroMode, 0, 1}));
    EXPECT_EQ(slotBytes(23), (KeyFunction{kFunctionMacroRepeat, 1, 5}));
    EXPECT_EQ(slotBytes(24), KeyboardFactoryFunctions()[24]);
    EXPECT_EQ(slotBytes(25), (KeyFunction{kFunctionMacroMode, 0, 2}));
    EXPECT_EQ(slotBytes(64), (KeyFunction{kFunctionConsumer, 0x00, 0xE9}));
    EXPECT_EQ(slotBytes(0), KeyboardFactoryFunctions()[0]);
}

TEST_F(KeyboardKeysTest, TheSecondListGoesToTheSecondTableOnly) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    std::vector<KeyListEntry> keys = FactoryKeyList();
    keys[64].assignment = {kFunctionConsumer, 0x00, 0xCD};
    controller.SetSecondKeyList(keys);
    const SimKeyboardMemory before = keyboard.Memory();
    const KeyboardKeyUploadResult upload = controller.UploadStoredKeyTableSecond(0);
    ASSERT_EQ(upload.result, kCommandSuccess);
    const SimKeyboardMemory after = keyboard.Memory();
    EXPECT_EQ(after.keyTable, before.keyTable);
    const int slot = SimKeyboardMemory::FactorySlotOf(64);
    EXPECT_EQ(after.secondKeyTable[3 * slot], kFunctionConsumer);
    EXPECT_EQ(after.secondKeyTable[3 * slot + 2], 0xCD);
}

// Success means the keyboard took the table: never reported when nothing was sent, nor when the
// transfer around the write was not opened.
TEST_F(KeyboardKeysTest, AnUploadSucceedsOnlyWhenTheWholeTransferWasTaken) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    controller.SetSecondKeyList(FactoryKeyList());

    keyboard.DropAnswers(SimPath::Cable, 2);  // the information block and BeginTransfer
    size_t from = RequestCount();
    EXPECT_EQ(controller.UploadKeyTable(FactoryKeyList(), 0).result, kCommandNoAnswer);
    EXPECT_FALSE(SentSince(from, kWriteKeyTable).empty());

    channel.SetOpen(false);
    from = RequestCount();
    for (const auto& upload :
         {controller.UploadKeyTable(FactoryKeyList(), 0), controller.UploadStoredKeyTable(0),
          controller.UploadKeyTableSecond(FactoryKeyList(), 0),
          controller.UploadStoredKeyTableSecond(0)}) {
        EXPECT_EQ(upload.result, kCommandNoAnswer);
        EXPECT_EQ(upload.table.size(), SimKeyboardMemory::kKeySlots * 3);
    }
    EXPECT_EQ(RequestCount(), from);
}

TEST_F(KeyboardKeysTest, TheMacroCountComesFromTheMacroLibrary) {
    TempFolder folder;
    const auto file = folder.path() / "macro.config";
    EXPECT_EQ(ReadMacroCount(file), 0u);
    ASSERT_TRUE(JsonFile::WriteJson(
        file, JsonFile::ParseJson(R"({"MacroInfo":[{"MacroName":"a"},{"MacroName":"b"}]})")));
    EXPECT_EQ(ReadMacroCount(file), 2u);
    for (const char* hostile : {R"({"MacroInfo":"x"})", "[1, 2]", "7"}) {
        ASSERT_TRUE(JsonFile::WriteJson(file, JsonFile::ParseJson(hostile)));
        EXPECT_EQ(ReadMacroCount(file), 0u) << hostile;
    }
}

}  // namespace
