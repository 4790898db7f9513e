// The settings record read from and written to the simulated keyboard.

#include <json/json.h>

#include "../../support/TempFolder.h"
#include "SimKeyboardFixture.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "lighting/BuiltInEffectList.h"
#include "lighting/LightingModes.h"
#include "platform/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"

namespace {

using namespace KeyboardTest;
namespace KL = KeyboardLayout;

constexpr uint8_t kWriteConfig = 0x06;

class KeyboardSettingsTest : public SimKeyboardFixture {
protected:
    void EditActiveRecord(const std::function<void(std::span<uint8_t, 34>)>& edit) {
        keyboard.EditMemory([&](SimKeyboardMemory& memory) { edit(memory.Record(0)); });
    }
    // A copy of profile 0's record as the keyboard holds it now.
    KeyboardSettingsRecord StoredRecord() const {
        SimKeyboardMemory memory = keyboard.Memory();
        KeyboardSettingsRecord record{};
        std::copy_n(memory.Record(0).begin(), record.size(), record.begin());
        return record;
    }
};

TEST_F(KeyboardSettingsTest, AHostModeByteLeavesTheProgramsModeInPlace) {
    OpenPath(SimPath::Cable);
    LightingState current;
    current.mode = KeyboardMode::kHostColour;
    lighting.ApplyLighting(current);
    EditActiveRecord([](auto record) {
        record[KL::kMode] = KL::kHostMode;
        record[KL::kBrightness] = 2;
        record[KL::kRed] = 0x12;
    });
    controller.ReadSettings();
    const LightingState now = lighting.Lighting();
    EXPECT_EQ(now.mode, KeyboardMode::kHostColour);
    EXPECT_EQ(now.brightness, 2);
    EXPECT_EQ(now.red, 0x12);
    EXPECT_EQ(controller.Settings().DeviceState().lighting.mode, KeyboardMode::kHostColour);
}

TEST_F(KeyboardSettingsTest, ReadingTranslatesTheKeyboardsModeNumbersAndClearsTheSyncFlag) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    ASSERT_TRUE(channel.OpenPath(kCablePath, kLinkWired));
    BuiltInEffectList modes;
    ASSERT_TRUE(modes.Load(JsonFile::ParseJson(R"({"DefaultLightName": [[
        {"value": 0}, {"value": 9}, {"value": 4}]]})"),
                           0));
    EditActiveRecord([](auto record) {
        record[KL::kMode] = 4;
        record[KL::kSpeed] = 1;
        record[30] = 0x5A;
    });
    channel.SetSyncFlag(true);
    KeyboardSettings settings;
    const KeyboardSettingsRead read = settings.ReadSettings(channel, modes, LightingState{});
    EXPECT_FALSE(channel.SyncFlag());
    EXPECT_EQ(read.lighting.mode, 2);
    EXPECT_EQ(read.lighting.speed, 3);
    EXPECT_TRUE(read.modeChanged);

    // Written back: the keyboard's numbering, the program's values, unknown bytes untouched.
    LightingState lights = read.lighting;
    lights.mode = 1;
    const size_t from = RequestCount();
    ASSERT_EQ(settings.WriteSystemSettings(channel, 0, 0, lights, {}, modes), kCommandSuccess);
    const auto record = StoredRecord();
    EXPECT_EQ(record[KL::kMode], 9);
    EXPECT_EQ(record[30], 0x5A);
    EXPECT_EQ(SentSince(from, 0x01).size(), 1u);
    EXPECT_EQ(SentSince(from, 0x02).size(), 1u);
}

TEST_F(KeyboardSettingsTest, HostDrivenModesAreWrittenAsTheHostModeByte) {
    OpenPath(SimPath::Cable);
    controller.ReadSettings();
    for (const int mode : {KeyboardMode::kAudio, KeyboardMode::kHostColour}) {
        LightingState state;
        state.mode = static_cast<uint8_t>(mode);
        state.speed = 1;
        lighting.ApplyLighting(state);
        ASSERT_EQ(controller.WriteSystemSettings(), kCommandSuccess);
        const auto record = StoredRecord();
        EXPECT_EQ(record[KL::kMode], KL::kHostMode) << mode;
        EXPECT_EQ(record[KL::kSpeed], 3) << mode;
        controller.ReadSettings();
        EXPECT_EQ(lighting.Lighting().mode, mode);
    }
}

TEST_F(KeyboardSettingsTest, SystemFlagsGoToTheirBytesAndComeBackFromTheKeyboard) {
    OpenPath(SimPath::Cable);
    controller.ReadSettings();
    controller.SetSystemStages(
        {.Repeat = 7, .RepeatDelay = 2, .Key6Flag = 1, .PollingRate = 2, .WFlag = 1, .WinFlag = 1});
    ASSERT_EQ(controller.WriteSystemSettings(0, 0), kCommandSuccess);
    auto record = StoredRecord();
    EXPECT_EQ(record[KL::kWFlag], 1);
    EXPECT_EQ(record[KL::kSixKey], 1);
    EXPECT_EQ(record[KL::kWinLock], 1);
    EXPECT_EQ(record[KL::kPollingRate], 2);
    EXPECT_EQ(record[KL::kCleared], 0);

    EditActiveRecord([](auto bytes) {
        bytes[KL::kWinLock] = 0;
        bytes[KL::kSixKey] = 0;
        bytes[KL::kPollingRate] = 3;
    });
    controller.ReadSettings();
    const KeyboardSystemStages stages = controller.SystemStages();
    EXPECT_EQ(stages.WinFlag, 0);
    EXPECT_EQ(stages.Key6Flag, 0);
    EXPECT_EQ(stages.WFlag, 1);
    // The polling rate is what the keyboard runs at; the repeat settings are the profile's.
    EXPECT_EQ(stages.PollingRate, 3);
    EXPECT_EQ(stages.Repeat, 7);
    EXPECT_EQ(stages.RepeatDelay, 2);
}

struct PollingCase {
    SimPath path;
    std::vector<std::pair<int, int>> chunks;  // length, offset
};

class PollingWriteTest : public KeyboardSettingsTest,
                         public ::testing::WithParamInterface<PollingCase> {};

TEST_P(PollingWriteTest, APollingRateWriteSendsTheWholeRecordAtOffsetZero) {
    OpenPath(GetParam().path);
    controller.ReadSettings();
    KeyboardSystemStages stages = controller.SystemStages();
    stages.PollingRate = 1;
    controller.SetSystemStages(stages);
    const size_t from = RequestCount();
    ASSERT_EQ(controller.WriteSystemSettings(0, 0), kCommandSuccess);
    const auto writes = SentSince(from, kWriteConfig);
    ASSERT_EQ(writes.size(), GetParam().chunks.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i][4], GetParam().chunks[i].first);
        EXPECT_EQ(writes[i][5] | (writes[i][6] << 8), GetParam().chunks[i].second);
    }
    EXPECT_EQ(StoredRecord()[KL::kPollingRate], 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, PollingWriteTest,
                         ::testing::Values(PollingCase{SimPath::Cable, {{34, 0}}},
                                           PollingCase{SimPath::Receiver, {{24, 0}, {10, 24}}}));

TEST_F(KeyboardSettingsTest, HostileRecordBytesAreBoundedToTheProgramsScales) {
    OpenPath(SimPath::Cable);
    EditActiveRecord([](auto record) {
        record[KL::kBrightness] = 0xC8;
        record[KL::kSpeed] = 0xC8;
        record[KL::kCustomPage] = 0xFF;
    });
    controller.ReadSettings();
    const LightingState state = lighting.Lighting();
    EXPECT_EQ(state.brightness, KL::kMaxLevel);
    EXPECT_EQ(state.speed, 0);
    LightingState wild = state;
    wild.brightness = 9;
    wild.speed = 9;
    lighting.ApplyLighting(wild);
    ASSERT_EQ(controller.WriteSystemSettings(), kCommandSuccess);
    EXPECT_EQ(StoredRecord()[KL::kBrightness], KL::kMaxLevel);
    EXPECT_EQ(StoredRecord()[KL::kSpeed], 0);
}

TEST_F(KeyboardSettingsTest, AnActiveProfileBeyondTheKeyboardsRecordsKeepsTheLastSettings) {
    OpenPath(SimPath::Cable);
    EditActiveRecord([](auto record) { record[KL::kRed] = 0x21; });
    ASSERT_EQ(controller.ReadSettings(), 0);
    keyboard.EditMemory([](SimKeyboardMemory& memory) { memory.config[0] = 0xF0; });
    EXPECT_EQ(controller.ReadSettings(), 0);
    EXPECT_FALSE(controller.LastReadSucceeded());
    EXPECT_EQ(lighting.Lighting().red, 0x21);
}

TEST_F(KeyboardSettingsTest, SettingsReadGoIntoTheProfileFileWhichTheStoredUploadsUse) {
    TempFolder folder;
    const auto file = folder.path() / "profile.Json";
    std::filesystem::copy_file(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_profile.Json", file);
    CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
    profile.LoadSection(file);
    profile.SetProfilePath(file);
    KeyboardSystemStages stages = profile.GetSystemStages();
    stages.PollingRate = 2;
    profile.SetSystemStages(stages);
    OpenPath(SimPath::Cable);
    controller.SetProfile(&profile);
    EditActiveRecord([](auto record) {
        record[KL::kMode] = 5;
        record[KL::kWinLock] = 1;
        record[KL::kPollingRate] = 0;
        record[KL::kBlue] = 0x77;
    });
    controller.ReadSettings();

    CKeyboardProfiledata reread;
    reread.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
    reread.LoadSection(file);
    EXPECT_EQ(reread.GetLightInfo().SelectItem, 5);
    EXPECT_EQ(reread.GetLightInfo().Blue, 0x77);
    EXPECT_EQ(reread.GetSystemStages().WinFlag, 1);
    EXPECT_EQ(reread.GetSystemStages().PollingRate, 0);

    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    ASSERT_GT(keys.size(), 1u);
    keys[1].assignment = {kFunctionConsumer, 0x00, 0xE2};
    profile.SetKeyList(keys);
    ASSERT_EQ(controller.UploadStoredKeyTable(0).result, kCommandSuccess);
    const SimKeyboardMemory memory = keyboard.Memory();
    const int slot = SimKeyboardMemory::FactorySlotOf(1);
    EXPECT_EQ(memory.keyTable[3 * slot], kFunctionConsumer);
    EXPECT_EQ(memory.keyTable[3 * slot + 2], 0xE2);
}

// A keyboard that cannot be read leaves everything as the last good read left it: the record
// later writes start from, the lighting, the flags and the profile file.
TEST_F(KeyboardSettingsTest, AFailedReadKeepsTheLastRecordStateAndProfile) {
    TempFolder folder;
    const auto file = folder.path() / "profile.Json";
    std::filesystem::copy_file(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_profile.Json", file);
    CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
    profile.LoadSection(file);
    profile.SetProfilePath(file);
    controller.SetProfile(&profile);
    OpenPath(SimPath::Receiver);
    EditActiveRecord([](auto record) {
        record[KL::kMode] = 5;
        record[KL::kRed] = 0x44;
        record[KL::kWinLock] = 1;
        record[12] = 0x5A;
        record[30] = 0xA5;
    });
    keyboard.EditMemory([](SimKeyboardMemory& memory) { memory.config[0] = 0; });
    controller.ReadSettings();
    const std::string saved = ReadBytes(file);
    const KeyboardSettingsRecord record = controller.Settings().Record();

    const std::pair<const char*, std::function<void(bool)>> failures[] = {
        {"receiver unlinked", [&](bool on) { keyboard.SetLinked(!on); }},
        {"channel closed", [&](bool on) { channel.SetOpen(!on); }},
    };
    for (const auto& [what, fail] : failures) {
        fail(true);
        EXPECT_EQ(controller.ReadSettings(), 0) << what;
        EXPECT_FALSE(controller.LastReadSucceeded()) << what;
        EXPECT_EQ(lighting.Lighting().mode, 5) << what;
        EXPECT_EQ(lighting.Lighting().red, 0x44) << what;
        EXPECT_EQ(controller.SystemStages().WinFlag, 1) << what;
        EXPECT_EQ(controller.Settings().Record(), record) << what;
        EXPECT_EQ(ReadBytes(file), saved) << what;
        fail(false);
        ASSERT_EQ(controller.WriteSystemSettings(), kCommandSuccess) << what;
        EXPECT_EQ(StoredRecord()[12], 0x5A) << what;
        EXPECT_EQ(StoredRecord()[30], 0xA5) << what;
        EXPECT_EQ(StoredRecord()[KL::kRed], 0x44) << what;
    }
}

TEST_F(KeyboardSettingsTest, NothingIsWrittenBeforeTheKeyboardsRecordWasRead) {
    OpenPath(SimPath::Cable);
    KeyboardSettings settings;
    BuiltInEffectList modes;
    const size_t from = RequestCount();
    EXPECT_EQ(settings.WriteSystemSettings(channel, 0, 0, LightingState{}, {}, modes),
              kCommandNoAnswer);
    EXPECT_EQ(RequestCount(), from);
    channel.SetOpen(false);
    EXPECT_FALSE(settings.ReadSettings(channel, modes, LightingState{}).read);
    EXPECT_FALSE(settings.HasRecord());
    EXPECT_EQ(RequestCount(), from);
}

}  // namespace
