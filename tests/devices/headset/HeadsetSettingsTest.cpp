#include "devices/headset/HeadsetSettings.h"

#include "../../support/TempFolder.h"
#include "HeadsetChipFixture.h"
#include "platform/JsonFile.h"

namespace {

using namespace HeadsetTest;
namespace P = AudioProperty;
using Bands = HeadsetAudio::Bands;

const std::filesystem::path kDefaultProfile =
    std::filesystem::path(MOSKERAL_SOURCE_DIR) / "data/DefaultData/HD.Json";

class HeadsetSettingsTest : public ChipFixture {
protected:
    void SetUp() override {
        ChipFixture::SetUp();
        std::filesystem::copy_file(kDefaultProfile, profilePath);
        ASSERT_TRUE(audio.Initialise());
        Reload();
    }

    // A fresh document and settings from the file, as after a restart.
    void Reload() {
        profile = std::make_unique<CRi6533Profiledata>();
        profile->SetDefaultProfilePath(kDefaultProfile);
        profile->SetProfilePath(profilePath);
        profile->LoadSection(profilePath);
        settings = std::make_unique<HeadsetSettings>(audio, *profile);
        settings->LoadProfile();
    }

    Bands ChipBands() const {
        Bands bands{};
        for (size_t band = 0; band < bands.size(); ++band) {
            bands[band] = Int(kAudioPlayback, P::kEqSlider[band]);
        }
        return bands;
    }

    void SaveThree() {
        ASSERT_EQ(settings->SaveCustomEq("first", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), kCustomEqSaved);
        ASSERT_EQ(settings->SaveCustomEq("second", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}), kCustomEqSaved);
        ASSERT_EQ(settings->SaveCustomEq("third", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}), kCustomEqSaved);
    }

    TempFolder folder;
    std::filesystem::path profilePath = folder / "profile.Json";
    HeadsetAudio audio;
    std::unique_ptr<CRi6533Profiledata> profile;
    std::unique_ptr<HeadsetSettings> settings;
};

struct PresetCase {
    int eqType;
    Bands bands;
};

const PresetCase kPresets[] = {
    {1, {7, 11, 2, -3, -1, 4, 9, 12, 9, 5}},   {2, {7, 11, 6, -3, -11, -1, 6, 13, 6, 13}},
    {3, {10, 4, 0, -3, -4, -3, -2, -1, 0, 0}}, {4, {2, 1, -2, -3, -5, -7, 0, 4, 9, 8}},
    {5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       {6, {7, 14, -13, -6, -1, 8, 13, 7, 2, 6}},
    {7, {14, 10, 4, 0, -4, -3, -1, 1, 2, 3}},  {8, {2, 1, -2, -3, -5, -1, 7, 11, 15, 13}},
    {9, {8, 2, -4, -8, 1, 3, 8, 11, 14, 16}},  {10, {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0}},
    {11, {18, 14, 8, 2, -3, -6, -1, 2, 5, 6}}, {12, {2, 1, -2, -4, -8, 4, 12, 16, 18, 15}},
};

TEST_F(HeadsetSettingsTest, EveryPresetReachesTheChipAndThePersistedProfile) {
    for (const PresetCase& preset : kPresets) {
        chip->ClearWrites();
        settings->ApplyEqType(preset.eqType);
        const auto writes = chip->Writes();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front().property, P::kEnableEq) << preset.eqType;
        EXPECT_EQ(AudioValue::Int32(writes.front().value), 1) << preset.eqType;
        EXPECT_EQ(ChipBands(), preset.bands) << preset.eqType;
        Reload();
        EXPECT_EQ(settings->Stages().EqType, preset.eqType);
        EXPECT_EQ(settings->Bands(), preset.bands) << preset.eqType;
    }
}

TEST_F(HeadsetSettingsTest, TypesOutsideThePresetsDoNothing) {
    settings->ApplyEqType(3);
    chip->ClearWrites();
    for (int eqType : {0, 14, -1}) {
        settings->ApplyEqType(eqType);
    }
    EXPECT_TRUE(chip->Writes().empty());
    EXPECT_EQ(settings->Stages().EqType, 3);
}

TEST_F(HeadsetSettingsTest, CustomPresetsStopAtTwentyAndRefuseDuplicateNames) {
    const Bands bands{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(settings->SaveCustomEq("", bands), kCustomEqRefused);  // none selected
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(settings->SaveCustomEq("preset " + std::to_string(i), bands), kCustomEqSaved);
    }
    EXPECT_EQ(settings->SaveCustomEq("one more", bands), kCustomEqRefused);
    EXPECT_EQ(settings->SaveCustomEq("PRESET 3", bands), kCustomEqRefused);  // full first
    EXPECT_EQ(settings->CustomNames().size(), 20u);
    settings->SelectCustom(3);
    ASSERT_TRUE(settings->DeleteCustomEq());
    EXPECT_EQ(settings->SaveCustomEq("PRESET 4", bands), kCustomEqDuplicate);
    EXPECT_EQ(settings->SaveCustomEq("preset 3", {-21, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              kCustomEqRefused);
    Reload();
    EXPECT_EQ(settings->CustomNames().size(), 19u);
}

TEST_F(HeadsetSettingsTest, SavingWithoutNameUpdatesTheSelectedPreset) {
    SaveThree();
    settings->SelectCustom(1);
    ASSERT_EQ(settings->SaveCustomEq("", {9, 9, 9, 9, 9, 9, 9, 9, 9, 8}), kCustomEqSaved);
    Reload();
    EXPECT_EQ(settings->Stages().CustomEqSeletIndex, 1);
    EXPECT_EQ(profile->GetCustomEqValues(1), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 8}));
    EXPECT_EQ(profile->GetCustomEqValues(2), std::vector<int>(10, 3));
}

TEST_F(HeadsetSettingsTest, DeletingTheFirstOfThreeKeepsEachNameWithItsOwnValues) {
    SaveThree();
    settings->SelectCustom(0);
    ASSERT_TRUE(settings->DeleteCustomEq());
    EXPECT_EQ(ChipBands(), (Bands{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    Reload();
    EXPECT_EQ(settings->CustomNames(), (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(profile->GetCustomEqValues(0), std::vector<int>(10, 2));
    EXPECT_EQ(profile->GetCustomEqValues(1), std::vector<int>(10, 3));
    settings->SelectCustom(1);
    settings->ApplyEqType(HeadsetEq::kCustomType);
    EXPECT_EQ(ChipBands(), (Bands{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(HeadsetSettingsTest, DeletingTheLastSelectsPresetOneAndLeavesNoNameBehind) {
    EXPECT_FALSE(settings->DeleteCustomEq());  // nothing selected
    ASSERT_EQ(settings->SaveCustomEq("only", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}), kCustomEqSaved);
    settings->ApplyEqType(HeadsetEq::kCustomType);
    ASSERT_TRUE(settings->DeleteCustomEq());
    EXPECT_EQ(settings->Stages().EqType, 1);
    EXPECT_EQ(settings->SelectedCustom(), HeadsetSettings::kNoCustomSelected);
    Reload();
    EXPECT_TRUE(settings->CustomNames().empty());
    EXPECT_EQ(settings->Stages().EqType, 1);
    const Json::Value section = JsonFile::ReadJson(profilePath)["Device"][0];
    EXPECT_EQ(section["CustomEQNameInfo"].size(), 0u);
    EXPECT_EQ(section["CustomEQHzValueInfo"].size(), 0u);
}

TEST_F(HeadsetSettingsTest, RefusedLevelKeepsTheProfileValue) {
    ASSERT_TRUE(settings->SetMicrophoneLevel(65));
    chip->FailProperty(P::kVolumeScalar, kPropertyWrite);
    EXPECT_FALSE(settings->SetMicrophoneLevel(20));
    ASSERT_TRUE(settings->SetMonitoringOn(true));
    ASSERT_TRUE(settings->SetMicrophoneOn(false));
    Reload();
    EXPECT_EQ(settings->Stages().MicInValue, 65);
    EXPECT_EQ(settings->Stages().MicInSelect, 0);
    EXPECT_EQ(settings->Stages().MicMoniterSelect, 1);
    EXPECT_EQ(Int(kAudioRecording, P::kMute), 1);
    EXPECT_EQ(Int(kAudioRecording, P::kAAMute), 0);
}

TEST_F(HeadsetSettingsTest, VoiceEffectsOutsideTheListAreRefused) {
    EXPECT_FALSE(settings->SetVoiceEffect(0));
    EXPECT_FALSE(settings->SetVoiceEffect(HeadsetSettings::kVoiceEffectCount + 1));
    ASSERT_TRUE(settings->SetVoiceEffect(2));
    settings->SetVoiceChanger(true);
    Reload();
    EXPECT_EQ(settings->Stages().MagicType, 2);
    EXPECT_EQ(settings->Stages().MagicEnable, 1);
}

}  // namespace
