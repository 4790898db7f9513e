#include "devices/headset/HeadsetLightReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace HeadsetLightReport;

TEST(HeadsetLightReportTest, OneFrameIsTwelveReportsInColourSideHalfOrder) {
    std::vector<LightValue> lights(kLightCount);
    for (size_t i = 0; i < lights.size(); ++i) {
        const auto step = static_cast<uint8_t>(i * 16);
        lights[i] = {step, static_cast<uint8_t>(step + 1), static_cast<uint8_t>(step + 2), 128};
    }
    lights[12] = {255, 255, 255, 255};  // capped at 247
    const Frame frame = Build(lights);

    const uint8_t expectedCodes[12] = {0xAA, 0xAD, 0xAA, 0xAD, 0xAB, 0xAE,
                                       0xAB, 0xAE, 0xAC, 0xAF, 0xAC, 0xAF};
    for (size_t r = 0; r < kReportsPerFrame; ++r) {
        const Report& report = frame[r];
        EXPECT_EQ(report[0], 0xFF);
        EXPECT_EQ(report[1], (r / 2) % 2 == 0 ? 0x22 : 0x44) << r;
        EXPECT_EQ(report[2], expectedCodes[r]) << r;
        EXPECT_EQ(report[3], 0);
        for (size_t b = 11; b < kSize; ++b) {
            EXPECT_EQ(report[b], 0) << r;
        }
    }
    // Red, side 0x22, positions 0-6: colour × 128 / 256.
    EXPECT_EQ(std::vector<uint8_t>(frame[0].begin() + 4, frame[0].begin() + 11),
              (std::vector<uint8_t>{0, 8, 16, 24, 32, 40, 48}));
    // Red, positions 7-12 then a zero; the full-white position is capped.
    EXPECT_EQ(std::vector<uint8_t>(frame[1].begin() + 4, frame[1].begin() + 11),
              (std::vector<uint8_t>{56, 64, 72, 80, 88, 247, 0}));
    // Both sides carry the same values.
    EXPECT_EQ(frame[2], (Report{0xFF, 0x44, 0xAA, 0, 0, 8, 16, 24, 32, 40, 48}));
    // Blue, second half: (step + 2) × 128 / 256.
    EXPECT_EQ(std::vector<uint8_t>(frame[11].begin() + 4, frame[11].begin() + 11),
              (std::vector<uint8_t>{57, 65, 73, 81, 89, 247, 0}));
}

TEST(HeadsetLightReportTest, ScalingCapsAndMissingPositionsStayDark) {
    EXPECT_EQ(Scaled(255, 255), 247);
    EXPECT_EQ(Scaled(248, 255), 247);
    EXPECT_EQ(Scaled(200, 255), 199);
    EXPECT_EQ(Scaled(255, 0), 0);
    const Frame frame = Build(std::vector<LightValue>(3, LightValue{255, 255, 255, 255}));
    EXPECT_EQ(frame[0][6], 247);
    EXPECT_EQ(frame[0][7], 0);
    EXPECT_EQ(frame[1][4], 0);
}

}  // namespace
