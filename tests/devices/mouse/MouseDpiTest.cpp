#include <gtest/gtest.h>

#include <string>

#include "devices/mouse/MouseButtonMap.h"
#include "devices/mouse/MouseConfigBlock.h"
#include "devices/mouse/MouseDpi.h"

namespace {

constexpr MouseDpiRange kCoarse{MouseDpiRange::kCoarseSensor, 100, 64, 200};
constexpr MouseDpiRange kFine{0x1234, 50, 100, 400};

struct DpiCase {
    const char* name;
    MouseDpiRange range;
    const char* typed;
    int slider;      // ResolutionToSlider(typed)
    int resolution;  // SliderToResolution(slider)
};

class DpiScale : public testing::TestWithParam<DpiCase> {};

TEST_P(DpiScale, TypedResolutionGivesSliderAndBack) {
    const DpiCase& c = GetParam();
    EXPECT_EQ(ResolutionToSlider(c.range, c.typed), c.slider);
    EXPECT_EQ(SliderToResolution(c.range, c.slider), c.resolution);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DpiScale,
    testing::Values(DpiCase{"CoarseLastFineStep", kCoarse, "5000", 48, 5000},
                    DpiCase{"CoarseBetweenSteps", kCoarse, "5100", 48, 5000},
                    DpiCase{"CoarseFirstCoarseStep", kCoarse, "5200", 49, 5200},
                    DpiCase{"CoarseLater", kCoarse, "6000", 53, 6000},
                    DpiCase{"CoarseBeyondMaximum", kCoarse, "99999999999", 64, 8200},
                    DpiCase{"BelowMinimum", kCoarse, "50", 0, 200},
                    DpiCase{"Empty", kCoarse, "", 0, 200},
                    DpiCase{"NotANumber", kFine, "abc", 0, 400},
                    DpiCase{"TrailingText", kFine, "1000dpi", 12, 1000},
                    DpiCase{"FineRoundsDown", kFine, "1049", 12, 1000},
                    DpiCase{"FineAboveCoarseLimitStaysFine", kFine, "5400", 100, 5400},
                    DpiCase{"NoScaleNoDivision", MouseDpiRange{0, 0, 0, 200}, "1600", 0, 200}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DpiScale, ReadFromTheInformationBlock) {
    std::array<uint8_t, 34> info{};
    info[9] = 0x25;
    info[10] = 0x33;
    info[11] = 100;
    info[12] = 0x2C;
    info[13] = 0x01;
    info[14] = 0x90;
    info[15] = 0x01;
    const MouseDpiRange range = MouseDpiRange::FromDeviceInfo(info);
    EXPECT_TRUE(range.Coarse());
    EXPECT_EQ(range.step, 100);
    EXPECT_EQ(range.sliderMax, 300);
    EXPECT_EQ(range.minimum, 400);
}

TEST(ButtonMap, FindsEachButtonByItsFactoryCodeOnlyWithinTheKeyPositions) {
    std::vector<uint8_t> table(512, 0);
    const auto put = [&](size_t position, KeyFunction code) {
        table[position * 3] = code.f2;
        table[position * 3 + 1] = code.f1;
        table[position * 3 + 2] = code.f0;
    };
    const auto& buttons = MouseButtonMap::Buttons();
    put(7, buttons[0].factoryCode);   // left
    put(2, buttons[1].factoryCode);   // right
    put(3, buttons[1].factoryCode);   // a second right: the first one counts
    put(9, buttons[10].factoryCode);  // fire, beyond the positions searched below
    const MouseButtonMap map(table, 8);

    EXPECT_EQ(map.PositionOf(0), 7);
    EXPECT_EQ(map.PositionOf(1), 2);
    EXPECT_EQ(map.PositionOf(10), std::nullopt);
    EXPECT_EQ(map.PositionOf(2), std::nullopt);
    EXPECT_EQ(map.PositionOf(11), std::nullopt);
    EXPECT_EQ(map.ButtonAt(7), 0u);
    EXPECT_EQ(map.ButtonAt(3), std::nullopt);
    EXPECT_EQ(map.ButtonAt(MouseButtonMap::kNoPosition), std::nullopt);
    EXPECT_STREQ(buttons[9].name, "mouse_key_M8_key");
}

TEST(MouseConfigBlock, HoldsLightingStagesAndCorrectionAtTheirOffsets) {
    MouseConfigContent content;
    content.slot = 2;
    content.light.SelectItem = 12;  // no code of its own: effect 0's is sent
    content.light.Speed = 1;
    content.light.Red = 0x11;
    content.effectCodes = {0x30, 0x31};
    content.reportRate = 9;  // out of range: step 0
    content.activeStage = 2;
    content.stages = {DpiStage{1, 0, 0x0102, 0x0304, 5, 6, 7}, DpiStage{}, DpiStage{1, 1, 9, 10}};
    content.screenWidth = 1920;
    content.screenHeight = 1080;
    content.correction =
        SelectedCorrection({CorrectInfoEntry{1, 2, 0, "off"}, CorrectInfoEntry{30, 40, 1, "a"},
                            CorrectInfoEntry{50, 60, 1, "b"}});
    const MouseConfig::Block block = BuildMouseConfigBlock(content);

    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[1], 0x30);
    EXPECT_EQ(block[3], 3);
    EXPECT_EQ(block[6], 0x11);
    EXPECT_EQ(block[11], 0);
    EXPECT_EQ(block[12], 2);
    const std::vector<uint8_t> stage0(block.begin() + 14, block.begin() + 23);
    EXPECT_EQ(stage0, (std::vector<uint8_t>{1, 0, 0x02, 0x01, 0x04, 0x03, 5, 6, 7}));
    EXPECT_EQ(block[32], 1);
    EXPECT_EQ(block[34], 9);
    // Stages 3 and 4 are not in the list: zeros.
    EXPECT_TRUE(std::all_of(block.begin() + 41, block.begin() + 59, [](uint8_t b) { return !b; }));
    EXPECT_EQ(block[59], 1);
    EXPECT_EQ(block[60] | (block[61] << 8), 1920);
    EXPECT_EQ(block[62] | (block[63] << 8), 1080);
    EXPECT_EQ(block[64], 40);  // the first selected preset: minimum square, then threshold
    EXPECT_EQ(block[65], 30);

    const LightInfo light = LightFromMouseConfig(block, LightInfo{}, content.effectCodes);
    EXPECT_EQ(light.SelectItem, 0);
    EXPECT_EQ(light.Speed, 1);
    EXPECT_EQ(StageFromMouseConfig(block, 0), content.stages[0]);
}

}  // namespace
