// Macros and key table sent to the simulated keyboard: the keyboard's macro area holds the
// table, its key table plays the right slot, and nothing points at macros it never got.

#include "../devices/keyboard/SimKeyboardFixture.h"
#include "../support/TempFolder.h"
#include "devices/keyboard/KeyboardMacroUpload.h"
#include "keys/KeyPositionTable.h"
#include "macros/MacroTable.h"

namespace {

using namespace KeyboardTest;

constexpr uint8_t kWriteKeyTable = 0x09;
constexpr uint8_t kWriteMacroData = 0x15;

Json::Value Stored(const MacroEvent& event) {
    return event.ToJson();
}

std::vector<Json::Value> StoredEvents(size_t count, int button) {
    std::vector<Json::Value> events;
    for (size_t i = 0; i < count; ++i) {
        events.push_back(Stored({kMacroEventKey, button, i % 2 == 0, static_cast<int64_t>(i)}));
    }
    return events;
}

class KeyboardMacroUploadTest : public SimKeyboardFixture {
protected:
    void SetUp() override {
        OpenPath(SimPath::Cable);
        ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
        const auto factory = KeyboardFactoryFunctions();
        for (size_t position = 0; position < kKeyboardEditedKeys; ++position) {
            keys.push_back({static_cast<uint16_t>(position), factory[position],
                            static_cast<uint16_t>(position), factory[position]});
        }
        for (const char* name : {"zero", "one", "two"}) {
            ASSERT_EQ(library.AddMacro(name).result, MacroStoreResult::Ok);
        }
    }
    // A key position the keyboard has a slot for, after `after`.
    size_t PositionWithSlot(size_t after) const {
        for (size_t position = after + 1; position < kKeyboardEditedKeys; ++position) {
            if (controller.Maps().SlotOfPosition()[position] != KeyboardKeyMaps::kNone) {
                return position;
            }
        }
        return 0;
    }

    TempFolder folder;
    MacroLibrary library{folder.path()};
    std::vector<KeyListEntry> keys;
};

TEST_F(KeyboardMacroUploadTest, KeysPlayTheSlotsTheTableHoldsTheirMacrosIn) {
    ASSERT_EQ(library.SaveEvents(0, StoredEvents(2, 0x04)), MacroStoreResult::Ok);
    ASSERT_EQ(library.SaveEvents(2, StoredEvents(5, 0x05)), MacroStoreResult::Ok);
    // Macro 1 has no event file: it goes out with no events.
    const size_t first = PositionWithSlot(0);
    const size_t second = PositionWithSlot(first);
    const size_t third = PositionWithSlot(second);
    keys[first].assignment = {kFunctionMacroMode, 2, 1};
    keys[second].assignment = {kFunctionMacroRepeat, 0, 3};
    keys[third].assignment = {kFunctionMacroMode, 1, 0};

    const KeyboardAssignmentUpload upload =
        UploadMacrosAndKeyTable(channel, controller.Maps(), keys, library);
    ASSERT_EQ(upload.macros.result, kMacroUploadDone);
    EXPECT_TRUE(upload.outcome.sendKeyTable);
    EXPECT_EQ(upload.keys.result, kCommandSuccess);
    EXPECT_EQ(upload.keys.macroOrder, (std::vector<uint8_t>{2, 0, 1}));

    std::vector<std::vector<MacroEvent>> expected(3);
    for (const auto& [slot, index] : {std::pair{0, 2}, {1, 0}, {2, 1}}) {
        for (const Json::Value& event : library.LoadEvents(static_cast<size_t>(index))) {
            expected[static_cast<size_t>(slot)].push_back(MacroEvent::FromJson(event));
        }
    }
    const auto table = EncodeMacroTable(expected);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 16u + 18 + 4 * 7);
    const SimKeyboardMemory memory = keyboard.Memory();
    EXPECT_TRUE(std::equal(table->begin(), table->end(), memory.macros.begin()));

    const auto slotOf = [&](size_t position) {
        return size_t{controller.Maps().SlotOfPosition()[position]} * 3;
    };
    EXPECT_EQ(memory.keyTable[slotOf(first)], kFunctionMacroMode);
    EXPECT_EQ(memory.keyTable[slotOf(first) + 1], 0);
    EXPECT_EQ(memory.keyTable[slotOf(first) + 2], 1);
    EXPECT_EQ(memory.keyTable[slotOf(second)], kFunctionMacroRepeat);
    EXPECT_EQ(memory.keyTable[slotOf(second) + 1], 1);
    EXPECT_EQ(memory.keyTable[slotOf(second) + 2], 3);
    EXPECT_EQ(memory.keyTable[slotOf(third) + 1], 2);
}

TEST_F(KeyboardMacroUploadTest, ATableBeyondCapacityIsRefusedAndTheKeyTableHeldBack) {
    keyboard.EditMemory([](SimKeyboardMemory& memory) { memory.deviceInfo[6] = 1; });
    // Two macros: 16 + 12 + 4 × (21 + 5) = 132 bytes, four over 128: two events too many.
    ASSERT_EQ(library.SaveEvents(0, StoredEvents(21, 0x04)), MacroStoreResult::Ok);
    ASSERT_EQ(library.SaveEvents(1, StoredEvents(5, 0x05)), MacroStoreResult::Ok);
    keys[PositionWithSlot(0)].assignment = {kFunctionMacroMode, 0, 0};
    keys[PositionWithSlot(PositionWithSlot(0))].assignment = {kFunctionMacroMode, 1, 0};
    const size_t before = RequestCount();
    KeyboardAssignmentUpload upload =
        UploadMacrosAndKeyTable(channel, controller.Maps(), keys, library);
    EXPECT_EQ(upload.macros.result, 2);
    EXPECT_FALSE(upload.outcome.sendKeyTable);
    EXPECT_EQ(upload.outcome.messageKey, "message_text_16");
    EXPECT_TRUE(SentSince(before, kWriteMacroData).empty());
    EXPECT_TRUE(SentSince(before, kWriteKeyTable).empty());

    // One event fewer fills the capacity exactly, and is sent.
    ASSERT_EQ(library.SaveEvents(0, StoredEvents(20, 0x04)), MacroStoreResult::Ok);
    upload = UploadMacrosAndKeyTable(channel, controller.Maps(), keys, library);
    EXPECT_EQ(upload.macros.result, kMacroUploadDone);
    EXPECT_EQ(upload.macros.table.size(), 128u);
    EXPECT_FALSE(SentSince(before, kWriteKeyTable).empty());
}

TEST_F(KeyboardMacroUploadTest, AWriteTheKeyboardRefusesIsAFailureAndTheKeyTableHeldBack) {
    // The keyboard claims more room than its macro area has, and refuses the write past it.
    keyboard.EditMemory([](SimKeyboardMemory& memory) { memory.deviceInfo[6] = 255; });
    ASSERT_EQ(library.SaveEvents(0, StoredEvents(kMaxMacroEvents, 0x04)), MacroStoreResult::Ok);
    ASSERT_EQ(library.SaveEvents(1, StoredEvents(200, 0x04)), MacroStoreResult::Ok);
    keys[PositionWithSlot(0)].assignment = {kFunctionMacroMode, 0, 0};
    keys[PositionWithSlot(PositionWithSlot(0))].assignment = {kFunctionMacroMode, 1, 0};
    const size_t before = RequestCount();
    const KeyboardAssignmentUpload upload =
        UploadMacrosAndKeyTable(channel, controller.Maps(), keys, library);
    EXPECT_EQ(upload.macros.result, kMacroUploadTransferFailed);
    EXPECT_NE(upload.macros.commandResult, kCommandSuccess);
    EXPECT_FALSE(upload.outcome.sendKeyTable);
    EXPECT_FALSE(SentSince(before, kWriteMacroData).empty());
    EXPECT_TRUE(SentSince(before, kWriteKeyTable).empty());
}

TEST_F(KeyboardMacroUploadTest, WithoutMacroAssignmentsOnlyTheKeyTableIsSent) {
    const size_t before = RequestCount();
    const KeyboardAssignmentUpload upload =
        UploadMacrosAndKeyTable(channel, controller.Maps(), keys, library);
    EXPECT_EQ(upload.macros.result, kMacroUploadDone);
    EXPECT_TRUE(upload.macros.table.empty());
    EXPECT_TRUE(SentSince(before, kWriteMacroData).empty());
    EXPECT_FALSE(SentSince(before, kWriteKeyTable).empty());
}

}  // namespace
