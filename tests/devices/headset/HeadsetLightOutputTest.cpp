#include "devices/headset/HeadsetLightOutput.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/headset/SimulatedHeadsetAudio.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"

namespace {

constexpr const char* kHeadsetPath = "sim/headset#vid_1209&pid_000a&mi_03";

class SimHeadset : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("headset"));
        headset = SimulatedProducts::Instance().Headset();
        ASSERT_TRUE(channel.OpenPath(kHeadsetPath, kLinkWired));
    }
    void TearDown() override {
        AudioConfLibrary::Install({});
        SimulatedProducts::Instance().UnplugAll();
    }

    SimPeripheralProduct* headset = nullptr;
    CCommandChannel channel{VirtualHidBus::Instance()};
};

TEST_F(SimHeadset, AFrameReachesTheHeadsetAsTwelveLightReports) {
    std::vector<LightValue> lights(HeadsetLightReport::kLightCount, LightValue{255, 0, 10, 255});
    HeadsetLightOutput output(channel);
    EXPECT_EQ(output.SendFrame(lights), 12);
    const auto reports = headset->OutputReports();
    ASSERT_EQ(reports.size(), 12u);
    EXPECT_EQ(reports[0], (std::vector<uint8_t>{0xFF, 0x22, 0xAA, 0, 247, 247, 247, 247, 247, 247,
                                                247, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[3][2], 0xAD);
    EXPECT_EQ(reports[3][1], 0x44);
    EXPECT_EQ(reports[4][4], 0);   // green
    EXPECT_EQ(reports[11][4], 9);  // blue 10 × 255 / 256

    channel.ClosePath(kLinkWired);
    EXPECT_EQ(output.SendFrame(lights), 0);
}

TEST_F(SimHeadset, TheSimulatedChipIsTheAudioBackEndWhileTheHeadsetIsPlugged) {
    const auto chip = SimulatedHeadsetAudio::UseWhenSimulated();
    ASSERT_NE(chip, nullptr);
    std::shared_ptr<IAudioConfLib> library;
    ASSERT_EQ(LoadConfLib(library), 1);
    EXPECT_EQ(library, chip);
    SimulatedProducts::Instance().UnplugAll();
    EXPECT_EQ(SimulatedHeadsetAudio::UseWhenSimulated(), nullptr);
}

}  // namespace
