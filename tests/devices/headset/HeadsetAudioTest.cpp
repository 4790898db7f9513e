#include "devices/headset/HeadsetAudio.h"

#include "HeadsetChipFixture.h"

namespace {

using namespace HeadsetTest;
namespace P = AudioProperty;

class HeadsetAudioTest : public ChipFixture {};

TEST_F(HeadsetAudioTest, StartUpChoosesEndpointsAndReadsTheRanges) {
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    EXPECT_EQ(audio.RenderEndpoint().Type(), kAudioTypeHeadphones);
    EXPECT_EQ(audio.CaptureEndpoint().Type(), kAudioTypeMicrophone);
    const HeadsetLevel& mic = audio.Microphone();
    EXPECT_EQ(mic.maximum, "30.00");
    EXPECT_EQ(mic.minimum, "-12.00");
    EXPECT_EQ(mic.current, "9.00");  // scalar 0.5 of -12..30 dB
    EXPECT_EQ(mic.slider, 50);
    EXPECT_FALSE(mic.muted);
    const HeadsetLevel& monitor = audio.Monitoring();
    EXPECT_TRUE(monitor.rangeShown);
    EXPECT_EQ(monitor.slider, 30);
    EXPECT_TRUE(monitor.muted);
    // Surround and noise cancelling could not be read, so they are set off.
    EXPECT_EQ(audio.Surround(), 0);
    EXPECT_EQ(Int(kAudioPlayback, P::kSurround), 0);
    EXPECT_EQ(Int(kAudioRecording, P::kEnableNoiseCancel), 0);
}

TEST_F(HeadsetAudioTest, LevelsGoOutAsScalarsAndComeBackAsDecibelText) {
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    ASSERT_TRUE(audio.SetMicrophoneLevel(40));
    EXPECT_FLOAT_EQ(chip->Scalar(kAudioRecording, P::kVolumeScalar, P::kAllChannels).value(), 0.4f);
    EXPECT_EQ(audio.Microphone().current, "4.80");
    EXPECT_EQ(audio.Microphone().slider, 40);
    ASSERT_TRUE(audio.SetMonitoringLevel(100));
    EXPECT_FLOAT_EQ(chip->Scalar(kAudioRecording, P::kAAVolumeScalar, P::kFirstChannel).value(),
                    1.0f);
    EXPECT_EQ(audio.Monitoring().current, "12.00");
    ASSERT_TRUE(audio.SetMicrophoneMute(true));
    EXPECT_EQ(Int(kAudioRecording, P::kMute), 1);
    ASSERT_TRUE(audio.SetMonitoringMute(false));
    EXPECT_EQ(Int(kAudioRecording, P::kAAMute), 0);
}

TEST_F(HeadsetAudioTest, LevelsOutsideTheRangeOrRefusedByTheChipChangeNothing) {
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    chip->ClearWrites();
    EXPECT_FALSE(audio.SetMicrophoneLevel(101));
    EXPECT_FALSE(audio.SetMonitoringLevel(-1));
    EXPECT_TRUE(chip->Writes().empty());
    chip->FailProperty(P::kVolumeScalar, kPropertyWrite);
    EXPECT_FALSE(audio.SetMicrophoneLevel(10));
    EXPECT_EQ(audio.Microphone().slider, 50);
    chip->FailProperty(P::kMute, kPropertyWrite);
    EXPECT_FALSE(audio.SetMicrophoneMute(true));
    EXPECT_FALSE(audio.Microphone().muted);
}

TEST_F(HeadsetAudioTest, MonitoringRangeIsHiddenWhenItsMaximumCannotBeRead) {
    chip->FailProperty(P::kAAMaxVol, kPropertyRead);
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    EXPECT_FALSE(audio.Monitoring().rangeShown);
    EXPECT_TRUE(audio.Microphone().rangeShown);
}

TEST_F(HeadsetAudioTest, SupportFeatureFieldsOneFiveAndSevenSwitchFeatures) {
    struct Case {
        const char* text;
        HeadsetFeatures features;
    };
    for (const Case& c :
         {Case{"1,1,1,1,1,1,1", {true, true, true}}, Case{"0,1,1,1,1,1,1", {false, true, true}},
          Case{"1,0,0,0,0,0,0", {true, false, false}}, Case{"0,0,0,0,1,0,1,9", {false, true, true}},
          Case{"0,0,0", {true, true, true}}}) {
        chip->SetSupportFeature(c.text);
        HeadsetAudio audio;
        ASSERT_TRUE(audio.Initialise());
        EXPECT_EQ(audio.Features(), c.features) << c.text;
    }
}

TEST_F(HeadsetAudioTest, WithoutPlaybackDeviceNoPropertyIsTouched) {
    chip->SetDeviceCounts(0, 1);
    HeadsetAudio audio;
    EXPECT_FALSE(audio.Initialise());
    EXPECT_TRUE(audio.SetMicrophoneLevel(70));
    audio.ApplyBands({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    audio.SetVoiceChanger(true);
    EXPECT_TRUE(chip->Writes().empty());
    EXPECT_EQ(audio.Microphone().slider, 70);
}

TEST_F(HeadsetAudioTest, FailedInitialisationIsOnlyLogged) {
    chip->FailInit(true);
    HeadsetAudio audio;
    EXPECT_TRUE(audio.Initialise());
}

TEST_F(HeadsetAudioTest, VoiceChangerSwitchesEchoOffAndSelectsEffectMinusOne) {
    HeadsetAudio audio;
    ASSERT_TRUE(audio.Initialise());
    audio.SetVoiceChanger(true);
    EXPECT_EQ(Int(kAudioRecording, P::kEnableMagicVoice), 1);
    EXPECT_EQ(Int(kAudioRecording, P::kEnableMicEcho), 0);
    audio.SetVoiceEffect(3);
    EXPECT_EQ(Int(kAudioRecording, P::kMagicVoiceSelection), 2);
    chip->ClearWrites();
    audio.SetVoiceChanger(false);
    ASSERT_EQ(chip->Writes().size(), 1u);
    EXPECT_EQ(Int(kAudioRecording, P::kEnableMagicVoice), 0);
}

}  // namespace
