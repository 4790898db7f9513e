#pragma once
// A simulated audio chip installed as the process's audio back end for one test.

#include <gtest/gtest.h>

#include <memory>

#include "devices/headset/AudioConfLib.h"
#include "devices/headset/SimAudioChip.h"

namespace HeadsetTest {

class ChipFixture : public testing::Test {
protected:
    void SetUp() override {
        AudioConfLibrary::Install([chip = chip] { return chip; });
    }
    void TearDown() override { AudioConfLibrary::Install({}); }

    int Int(int flow, const wchar_t* property,
            int32_t channel = AudioProperty::kAllChannels) const {
        return chip->Int32(flow, property, channel).value_or(-9999);
    }

    std::shared_ptr<SimAudioChip> chip = std::make_shared<SimAudioChip>();
};

}  // namespace HeadsetTest
