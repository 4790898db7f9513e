#include "devices/headset/LinuxAudioConfLib.h"

#include <fstream>
#include <map>

#include "../../support/TempFolder.h"
#include "HeadsetChipFixture.h"
#include "devices/headset/AlsaHeadsetMixer.h"
#include "devices/headset/HeadsetAudio.h"
#include "platform/JsonFile.h"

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
    void Use(bool withMonitoring, bool withPipeWire = false) {
        auto owned = std::make_unique<FakeMixer>(withMonitoring);
        mixer = owned.get();
        std::unique_ptr<PipeWireEqualiser> equaliser;
        if (withPipeWire) {
            equaliser = std::make_unique<PipeWireEqualiser>(
                configFile, [this](const std::vector<std::string>& command) {
                    commands.push_back(command);
                    return true;
                });
        }
        library = std::make_shared<LinuxAudioConfLib>(std::move(owned), std::move(equaliser));
        AudioConfLibrary::Install([this] { return library; });
    }
    void TearDown() override { AudioConfLibrary::Install({}); }

    FakeMixer* mixer = nullptr;
    std::shared_ptr<LinuxAudioConfLib> library;
    TempFolder config;
    std::filesystem::path configFile = config / "pipewire/filter-chain.conf.d/eq.conf";
    std::vector<std::vector<std::string>> commands;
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

TEST_F(LinuxBackEndTest, WherePipeWireRunsTheBandsBecomeAFilterChain) {
    Use(true, true);
    EXPECT_EQ(library->SupportFeature(), "1,0,0,1,0,0,1");
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    EXPECT_TRUE(audio.Features().equaliser);
    commands.clear();
    audio.ApplyBands({7, 11, 6, -3, -11, -1, 6, 13, 6, 13});
    // One restart for the ten bands.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0],
              (std::vector<std::string>{"systemctl", "--user", "restart", "filter-chain.service"}));
    const Json::Value written = JsonFile::ReadJson(configFile);
    const Json::Value& args = written["context.modules"][0]["args"];
    EXPECT_EQ(written["context.modules"][0]["name"].asString(), "libpipewire-module-filter-chain");
    const Json::Value& nodes = args["filter.graph"]["nodes"];
    ASSERT_EQ(nodes.size(), 10u);
    EXPECT_EQ(nodes[4]["label"].asString(), "bq_peaking");
    EXPECT_DOUBLE_EQ(nodes[4]["control"]["Freq"].asDouble(), 500.0);
    EXPECT_DOUBLE_EQ(nodes[4]["control"]["Gain"].asDouble(), -11.0);
    EXPECT_DOUBLE_EQ(nodes[9]["control"]["Gain"].asDouble(), 13.0);
    ASSERT_EQ(args["filter.graph"]["links"].size(), 9u);
    EXPECT_EQ(args["filter.graph"]["links"][0]["output"].asString(), "eq_band_1:Out");
    EXPECT_EQ(args["filter.graph"]["links"][0]["input"].asString(), "eq_band_2:In");
}

TEST_F(LinuxBackEndTest, AConfigurationThatCannotBeWrittenIsAFailedWrite) {
    std::filesystem::create_directories(config / "pipewire");
    std::ofstream(config / "pipewire/filter-chain.conf.d") << "a file where the folder goes";
    Use(true, true);
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    AudioValue::Buffer buffer{};
    AudioValue::PutInt32(buffer, 3);
    uint8_t* value = buffer.data();
    EXPECT_NE(library->PropertyControl(audio.RenderEndpoint(), P::kEqSlider[9], &value, nullptr,
                                       kPropertyWrite),
              0);
    EXPECT_TRUE(commands.empty());
}

TEST(PipeWireEqualiserTest, ADetachedCommandStartsOrSaysItCannot) {
    EXPECT_TRUE(PipeWireEqualiser::RunDetached({"true"}));
    EXPECT_FALSE(PipeWireEqualiser::RunDetached({"no-such-program-here"}));
    EXPECT_FALSE(PipeWireEqualiser::RunDetached({}));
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
