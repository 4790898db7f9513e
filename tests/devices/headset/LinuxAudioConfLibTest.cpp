#include "devices/headset/LinuxAudioConfLib.h"

#include <fstream>
#include <map>

#include "../../support/TempFolder.h"
#include "HeadsetChipFixture.h"
#include "devices/headset/AlsaHeadsetMixer.h"
#include "devices/headset/HeadsetAudio.h"

namespace {

namespace P = AudioProperty;

// A card with a microphone of 0-31 steps over -12..+34.5 dB with a switch and, on request, a
// sidetone of 0-15 steps over -30..0 dB; values as the card would hold them.
class FakeMixer : public IHeadsetMixer {
public:
    explicit FakeMixer(bool withMonitoring) : monitoring(withMonitoring) {}
    bool Has(MixerLevel level) const override {
        return level == MixerLevel::Microphone || monitoring;
    }
    std::optional<MixerRange> Range(MixerLevel level) override {
        if (!Has(level)) {
            return std::nullopt;
        }
        return level == MixerLevel::Microphone ? MixerRange{0, 31, -12.0, 34.5}
                                               : MixerRange{0, 15, -30.0, 0.0};
    }
    std::optional<long> Raw(MixerLevel level, int) override { return raw[level]; }
    bool SetRaw(MixerLevel level, long value, int channel) override {
        raw[level] = value;
        channels[level] = channel;
        return true;
    }
    std::optional<double> Decibels(MixerLevel level, int) override {
        const MixerRange range = *Range(level);
        return range.minimumDb + (range.maximumDb - range.minimumDb) *
                                     static_cast<double>(raw[level]) /
                                     static_cast<double>(range.maximum);
    }
    std::optional<bool> Muted(MixerLevel level) override { return muted[level]; }
    bool SetMuted(MixerLevel level, bool value) override {
        muted[level] = value;
        return true;
    }

    bool monitoring;
    std::map<MixerLevel, long> raw{{MixerLevel::Microphone, 31}, {MixerLevel::Monitoring, 0}};
    std::map<MixerLevel, int> channels;
    std::map<MixerLevel, bool> muted{{MixerLevel::Microphone, false},
                                     {MixerLevel::Monitoring, true}};
};

class LinuxBackEndTest : public testing::Test {
protected:
    void Use(bool withMonitoring) {
        auto owned = std::make_unique<FakeMixer>(withMonitoring);
        mixer = owned.get();
        library = std::make_shared<LinuxAudioConfLib>(std::move(owned));
        AudioConfLibrary::Install([this] { return library; });
    }
    void TearDown() override { AudioConfLibrary::Install({}); }

    FakeMixer* mixer = nullptr;
    std::shared_ptr<LinuxAudioConfLib> library;
};

TEST_F(LinuxBackEndTest, LevelsAndSwitchesGoToTheCardsMixer) {
    Use(true);
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    EXPECT_EQ(audio.Microphone().slider, 100);
    EXPECT_EQ(audio.Microphone().maximum, "34.50");
    EXPECT_EQ(audio.Microphone().step, "1.50");
    EXPECT_TRUE(audio.Monitoring().muted);

    ASSERT_TRUE(audio.SetMicrophoneLevel(50));
    EXPECT_EQ(mixer->raw[MixerLevel::Microphone], 16);  // 0.5 × 31, rounded
    EXPECT_EQ(mixer->channels[MixerLevel::Microphone], -1);
    EXPECT_EQ(audio.Microphone().current, "12.00");
    ASSERT_TRUE(audio.SetMicrophoneMute(true));
    EXPECT_TRUE(mixer->muted[MixerLevel::Microphone]);

    ASSERT_TRUE(audio.SetMonitoringLevel(100));
    EXPECT_EQ(mixer->raw[MixerLevel::Monitoring], 15);
    EXPECT_EQ(mixer->channels[MixerLevel::Monitoring], 0);
    ASSERT_TRUE(audio.SetMonitoringMute(false));
    EXPECT_FALSE(mixer->muted[MixerLevel::Monitoring]);
}

TEST_F(LinuxBackEndTest, WhatNoBackEndDoesIsReportedUnsupportedAndRefused) {
    Use(false);
    EXPECT_EQ(library->SupportFeature(), "0,0,0,1,0,0,0");
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    EXPECT_EQ(audio.Features(), (HeadsetFeatures{false, false, false}));
    EXPECT_FALSE(audio.Monitoring().rangeShown);
    EXPECT_FALSE(audio.SetMonitoringLevel(40));

    AudioValue::Buffer buffer{};
    AudioValue::PutInt32(buffer, 1);
    uint8_t* value = buffer.data();
    EXPECT_NE(library->PropertyControl(audio.RenderEndpoint(), P::kEnableEq, &value, nullptr,
                                       kPropertyWrite),
              0);
    EXPECT_NE(library->PropertyControl(audio.CaptureEndpoint(), P::kEnableMagicVoice, &value,
                                       nullptr, kPropertyWrite),
              0);
}

TEST(HeadsetSoundCardTest, TheCardIsFoundByItsUsbVendorAndProduct) {
    TempFolder proc;
    const auto card = [&proc](const char* name, const char* usbid) {
        std::filesystem::create_directories(proc / name);
        if (usbid != nullptr) {
            std::ofstream(proc / name / "usbid") << usbid << '\n';
        }
    };
    card("card0", nullptr);  // the built-in sound, no USB
    card("card3", "1209:000a");
    card("card2", "046d:0a44");
    card("card1", "1209:000A");
    card("cards", "1209:000a");  // not a card folder
    EXPECT_EQ(HeadsetSoundCard::FindUsbCard(proc.path(), {{0x1209, 0x000A}}), 1);
    EXPECT_EQ(HeadsetSoundCard::FindUsbCard(proc.path(), {{0x046D, 0x0A44}}), 2);
    EXPECT_EQ(HeadsetSoundCard::FindUsbCard(proc.path(), {{0x1209, 0x0001}}), std::nullopt);
    EXPECT_EQ(HeadsetSoundCard::FindUsbCard(proc / "missing", {{0x1209, 0x000A}}), std::nullopt);
}

TEST(AlsaHeadsetMixerTest, ACardThatIsNotThereGivesNoMixer) {
    EXPECT_EQ(AlsaHeadsetMixer::Open("hw:99"), nullptr);
    EXPECT_EQ(AlsaHeadsetMixer::Open("no-such-device"), nullptr);
}

}  // namespace
