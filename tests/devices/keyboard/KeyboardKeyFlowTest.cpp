// The key-set and profile-apply flows shared by the keyboard page and moskeralctl, against the
// simulated keyboard: the order of their steps on the wire and where a failing step stops them.

#include <filesystem>
#include <string>
#include <vector>

#include "../../support/TempFolder.h"
#include "SimKeyboardFixture.h"
#include "devices/keyboard/KeyboardKeyFlow.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "lighting/LightingModes.h"
#include "macros/MacroUpload.h"
#include "platform/JsonFile.h"

namespace {

using namespace KeyboardTest;

constexpr KeyFunction kMute{kFunctionConsumer, 0xE2, 0x00};

class KeyboardKeyFlowTest : public SimKeyboardFixture {
protected:
    void SetUp() override {
        file = folder.path() / "profile.Json";
        std::filesystem::copy_file(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_profile.Json", file);
        profile.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
        profile.SetProfilePath(file);
        profile.LoadSection(file);
        OpenPath(SimPath::Cable);
        ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
        controller.ReadSettings();  // a settings record is written over the one read
    }

    // Hooks that note each step with the number of key tables and settings records the
    // keyboard had been sent by then.
    KeyboardFlowHooks TracingHooks(int macroResult) {
        KeyboardFlowHooks hooks;
        auto note = [this](const std::string& step) {
            trace.push_back(step + (Sent(kCmdWriteConfig) > 0 ? " after settings" : "") +
                            (Sent(kCmdWriteKeyTable) > 0 ? " after key table" : ""));
        };
        hooks.loadProfile = [note] {
            note("load");
            return true;
        };
        hooks.uploadMacros = [note, macroResult] {
            note("macros");
            return macroResult;
        };
        hooks.reportMacros = [note](int result) { note("report " + std::to_string(result)); };
        hooks.refreshKeys = [note] { note("refresh"); };
        return hooks;
    }
    size_t Sent(uint8_t code) const { return SentSince(0, code).size(); }
    KeyFunction StoredInFile(size_t position) {
        CKeyboardProfiledata reread;
        reread.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
        reread.LoadSection(file);
        return reread.GetKeyList().at(position).assignment;
    }
    KeyFunction OnKeyboard(size_t position) const {
        const SimKeyboardMemory memory = keyboard.Memory();
        const auto slot =
            static_cast<size_t>(SimKeyboardMemory::FactorySlotOf(static_cast<int>(position)));
        return {memory.keyTable[3 * slot], memory.keyTable[3 * slot + 1],
                memory.keyTable[3 * slot + 2]};
    }

    TempFolder folder;
    std::filesystem::path file;
    CKeyboardProfiledata profile;
    std::vector<std::string> trace;
};

TEST_F(KeyboardKeyFlowTest, ApplyWritesSettingsThenMacrosThenKeyTableThenSaves) {
    ASSERT_TRUE(SetProfileKey(profile, 1, kMute));
    const size_t before = RequestCount();
    const KeyboardFlowResult result =
        ApplyProfileToKeyboard(controller, profile, 0, TracingHooks(-1));
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.macroResult, -1);
    const std::vector<std::string> expected = {"load", "macros after settings",
                                               "report -1 after settings",
                                               "refresh after settings after key table"};
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(SentSince(before, kCmdWriteKeyTable).empty());
    EXPECT_EQ(OnKeyboard(1), kMute);
    EXPECT_EQ(StoredInFile(1), kMute);
}

// Macros too large, or a transfer the keyboard did not take: its keys must not point at macros
// it never got.
TEST_F(KeyboardKeyFlowTest, MacrosNotSentStopBeforeTheKeyTableAndTheSave) {
    ASSERT_TRUE(SetProfileKey(profile, 1, kMute));
    const KeyFunction inFile = StoredInFile(1);
    for (const int macroResult : {3, kMacroUploadTransferFailed}) {
        trace.clear();
        const KeyboardFlowResult result =
            SendKeyAssignments(controller, profile, 0, TracingHooks(macroResult));
        EXPECT_EQ(result.failedStep, KeyboardFlowStep::kMacros) << macroResult;
        EXPECT_EQ(result.result, macroResult);
        const std::vector<std::string> expected = {"macros",
                                                   "report " + std::to_string(macroResult)};
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(Sent(kCmdWriteKeyTable), 0u) << macroResult;
        EXPECT_EQ(StoredInFile(1), inFile);
    }
}

TEST_F(KeyboardKeyFlowTest, AFailedLoadSendsNothing) {
    KeyboardFlowHooks hooks = TracingHooks(0);
    hooks.loadProfile = [] { return false; };
    const size_t before = RequestCount();
    EXPECT_EQ(ApplyProfileToKeyboard(controller, profile, 0, hooks).failedStep,
              KeyboardFlowStep::kLoad);
    EXPECT_EQ(RequestCount(), before);
    EXPECT_TRUE(trace.empty());
}

TEST_F(KeyboardKeyFlowTest, AFailedSettingsWriteStopsBeforeMacrosAndKeyTable) {
    keyboard.DropAnswers(SimPath::Cable, 2);  // the transfer's start and the record
    const KeyboardFlowResult result =
        ApplyProfileToKeyboard(controller, profile, 0, TracingHooks(0));
    EXPECT_EQ(result.failedStep, KeyboardFlowStep::kSettings);
    EXPECT_NE(result.result, kCommandSuccess);
    const std::vector<std::string> expected = {"load"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Sent(kCmdWriteKeyTable), 0u);
}

TEST_F(KeyboardKeyFlowTest, SetAndResetChangeOnlyTheKeysAsked) {
    const auto factory = profile.GetKeyList();
    ASSERT_TRUE(SetProfileKey(profile, 1, kMute));
    ASSERT_TRUE(SetProfileKey(profile, 2, kMute));
    ASSERT_TRUE(SetProfileKey(profile, 2, std::nullopt));
    EXPECT_FALSE(SetProfileKey(profile, 125, kMute));  // not in this profile's list
    EXPECT_EQ(ProfileKey(profile, 1), kMute);
    EXPECT_EQ(ProfileKey(profile, 2), factory[2].defaultAssignment);
    EXPECT_EQ(ProfileKey(profile, 125), std::nullopt);
    EXPECT_TRUE(ResetProfileKeys(profile));
    EXPECT_FALSE(ResetProfileKeys(profile));
    EXPECT_EQ(ProfileKey(profile, 1), factory[1].defaultAssignment);
}

TEST_F(KeyboardKeyFlowTest, KeysOfDeletedMacrosFallBackToTheirOwnFunction) {
    const auto factory = profile.GetKeyList();
    ASSERT_TRUE(SetProfileKey(profile, 1, KeyFunction{kFunctionMacroMode, 7, 0}));
    ASSERT_TRUE(SetProfileKey(profile, 2, KeyFunction{kFunctionMacroRepeat, 4, 3}));
    EXPECT_TRUE(ResetDanglingMacroKeys(profile, 5));
    EXPECT_EQ(ProfileKey(profile, 1), factory[1].defaultAssignment);
    EXPECT_EQ(ProfileKey(profile, 2), (KeyFunction{kFunctionMacroRepeat, 4, 3}));
    EXPECT_FALSE(ResetDanglingMacroKeys(profile, 5));
}

TEST(KeyPositionNames, NamesAndNumbersFindTheKeysThePageShows) {
    const std::pair<const char*, std::optional<size_t>> cases[] = {
        {"esc", 0},
        {"F5", 5},
        {"0", 0},
        {"125", 125},
        {"126", std::nullopt},
        {"-1", std::nullopt},
        {"hyper", std::nullopt},
        {"", std::nullopt},
        {"a", 64},
    };
    for (const auto& [name, position] : cases) {
        EXPECT_EQ(FindKeyPosition(name), position) << name;
    }
    EXPECT_EQ(KeyPositionName(0), "esc");
    EXPECT_EQ(KeyPositionName(64), "a");
    EXPECT_EQ(FindKeyPosition(KeyPositionName(105)), 105u);
}

// Painted keys live in the profile: switching to a profile with other custom colours on the
// same page and back puts the painted colours on the keyboard's page again, unscaled by the
// dimmed brightness (a scaled page would be read back darker into the profile).
TEST_F(KeyboardKeyFlowTest, PaintedKeysComeBackAfterAProfileSwitch) {
    const auto useCustomColours = [this](CKeyboardProfiledata& document) {
        LightingState state = lighting.Lighting();
        state.mode = KeyboardMode::kCustomColours;
        state.customPage = 1;
        state.brightness = 1;
        document.SetLightInfo(ToLightInfo(state, document.GetLightInfo()));
        return state;
    };
    lighting.ApplyLighting(useCustomColours(profile));
    controller.SetProfile(&profile);
    std::vector<KeyColor> painted(kKeyboardLightCount);
    const std::vector<std::pair<size_t, KeyColor>> keys = {
        {0, {0xFF, 0x00, 0x00, 0}}, {44, {0x00, 0xFF, 0x00, 0}}, {45, {0x12, 0x34, 0x56, 0}}};
    for (const auto& [position, colour] : keys) {
        painted[position] = colour;
    }
    ASSERT_EQ(controller.StoreCustomColours(painted), kCommandSuccess);

    const std::filesystem::path otherFile = folder.path() / "other.Json";
    std::filesystem::copy_file(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_profile.Json", otherFile);
    CKeyboardProfiledata other;
    other.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
    other.SetProfilePath(otherFile);
    other.LoadSection(otherFile);
    const LightingState otherState = useCustomColours(other);
    other.SetCustomLightColors(std::vector<KeyColor>(kKeyboardLightCount, {0, 0, 0x80, 0}), 1);

    const auto apply = [this](CKeyboardProfiledata& document) {
        KeyboardFlowHooks hooks;
        hooks.loadProfile = [this, &document] {
            lighting.ApplyLighting(FromLightInfo(document.GetLightInfo(), lighting.Lighting()));
            return true;
        };
        return ApplyProfileToKeyboard(controller, document, 0, hooks);
    };
    const auto pageByte = [this](size_t position, size_t component) {
        const size_t light = controller.Maps().LedOfPosition()[position];
        return keyboard.Memory().colourPages[SimKeyboardMemory::kPageSize + 3 * light + component];
    };
    ASSERT_EQ(otherState.customPage, 1);
    ASSERT_TRUE(apply(other).Ok());
    EXPECT_EQ(pageByte(0, 0), 0x00);
    EXPECT_EQ(pageByte(0, 2), 0x80);

    CKeyboardProfiledata reopened;
    reopened.SetDefaultProfilePath(MOSKERAL_TEST_FIXTURES "/profiles/keyboard_default.Json");
    reopened.SetProfilePath(file);
    reopened.LoadSection(file);
    ASSERT_TRUE(apply(reopened).Ok());
    for (const auto& [position, colour] : keys) {
        SCOPED_TRACE(position);
        EXPECT_EQ(pageByte(position, 0), colour.red);
        EXPECT_EQ(pageByte(position, 1), colour.green);
        EXPECT_EQ(pageByte(position, 2), colour.blue);
        EXPECT_EQ(lighting.CopyFrame()[position].red, colour.red);
    }
    EXPECT_EQ(pageByte(1, 2), 0x00);
}

}  // namespace
