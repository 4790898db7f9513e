#include "lighting/LightingTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace LightTables;

namespace {

TEST(LightingTablesTest, ColourWheelSegmentsAndRepeat) {
    struct Case {
        int index;
        Rgb colour;
    };
    const Case cases[] = {
        {0, {255, 1, 0}},   {31, {255, 255, 0}},  {32, {248, 255, 0}},  {63, {0, 255, 0}},
        {64, {0, 255, 1}},  {95, {0, 255, 255}},  {96, {0, 248, 255}},  {127, {0, 0, 255}},
        {128, {1, 0, 255}}, {159, {255, 0, 255}}, {160, {255, 0, 248}}, {191, {255, 0, 0}},
        {16, {255, 81, 0}}, {70, {0, 255, 18}},   {174, {255, 0, 85}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kColourWheel[c.index], c.colour) << "entry " << c.index;
    }
    for (int i = 192; i < 256; ++i) {
        EXPECT_EQ(kColourWheel[i], kColourWheel[i - 192]) << "entry " << i;
    }
}

TEST(LightingTablesTest, CurvesHaveTheirShapes) {
    EXPECT_EQ(kBreathCurve[0], 0);
    EXPECT_EQ(kBreathCurve[10], 10);
    EXPECT_EQ(kBreathCurve[11], 12);
    EXPECT_EQ(kBreathCurve[63], 255);
    EXPECT_EQ(kBreathCurve[64], 255);
    EXPECT_EQ(kBreathCurve[127], 0);
    EXPECT_TRUE(std::is_sorted(kBreathCurve.begin(), kBreathCurve.begin() + 64));

    const std::array<uint8_t, 6> waveStart = {22, 24, 27, 30, 33, 36};
    EXPECT_TRUE(std::equal(waveStart.begin(), waveStart.end(), kWaveCurve.begin()));
    EXPECT_EQ(kWaveCurve[47], 255);
    EXPECT_EQ(kWaveCurve[48], 255);
    EXPECT_EQ(kWaveCurve[95], 22);
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(kWaveCurve[i], kWaveCurve[95 - i]) << i;
    }

    EXPECT_EQ(kTwinkleCurve[0], 0);
    EXPECT_EQ(kTwinkleCurve[9], 84);
    EXPECT_EQ(kTwinkleCurve[24], 255);
    EXPECT_EQ(kTwinkleCurve[25], 248);
    EXPECT_EQ(kTwinkleCurve[86], 1);
    EXPECT_TRUE(std::all_of(kTwinkleCurve.begin() + 87, kTwinkleCurve.end(),
                            [](uint8_t v) { return v == 0; }));
}

TEST(LightingTablesTest, PeriodsAndLevels) {
    EXPECT_EQ(kEffectPeriods[1], (std::array<uint8_t, 5>{8, 5, 3, 1, 0}));
    EXPECT_EQ(kEffectPeriods[2], (std::array<uint8_t, 5>{12, 8, 5, 0, 0}));
    EXPECT_EQ(kEffectPeriods[17], (std::array<uint8_t, 5>{3, 3, 3, 3, 0}));
    EXPECT_EQ(kEffectPeriods[19], kEffectPeriods[17]);
    EXPECT_EQ(kEffectPeriods[30], kEffectPeriods[1]);
    EXPECT_EQ(BrightnessLevel(-3), 0);
    EXPECT_EQ(BrightnessLevel(2), 135);
    EXPECT_EQ(BrightnessLevel(200), 255);
}

// The key layout tables must agree with one another: a typo in a position shows up here.
TEST(LightingTablesTest, LayoutTablesAreConsistent) {
    std::set<int> gridKeys;
    for (const auto& column : kKeyGrid) {
        for (const uint8_t position : column) {
            if (position != kNoKey) {
                EXPECT_TRUE(gridKeys.insert(position).second) << "twice in grid: " << +position;
            }
        }
    }
    std::set<int> orderKeys;
    for (int i = 0; i < kOrderLength; ++i) {
        if (i < 107) {
            EXPECT_TRUE(IsKeyPosition(kKeyOrder[i]));
            EXPECT_TRUE(orderKeys.insert(kKeyOrder[i]).second) << "twice in order: " << i;
            EXPECT_TRUE(gridKeys.contains(kKeyOrder[i])) << +kKeyOrder[i];
        } else {
            EXPECT_EQ(kKeyOrder[i], kNoKey);
        }
    }
    EXPECT_EQ(std::count(kSnakeOrder.begin(), kSnakeOrder.end(), kNoKey), 18);
    EXPECT_EQ(kSnakeOrder[109], 105);

    std::set<int> sparkle(kSparkleList.begin(), kSparkleList.end());
    EXPECT_EQ(sparkle.size(), kSparkleList.size());
    for (const int absent : {11, 19, 63, 67, 82, 100, 103}) {
        EXPECT_FALSE(sparkle.contains(absent)) << absent;
    }
    EXPECT_LE(*sparkle.rbegin(), 110);

    const auto inGridOrNone = [&](int position, int none) {
        return position == none || gridKeys.contains(position);
    };
    for (const auto& ring : kRings) {
        for (const uint8_t position : ring) {
            EXPECT_TRUE(inGridOrNone(position, kNoKey)) << +position;
        }
    }
    for (const auto& step : kStepPattern) {
        for (const uint8_t position : step) {
            EXPECT_TRUE(inGridOrNone(position, kNoKey)) << +position;
        }
    }
    std::set<int> columnKeys;
    for (const auto& column : kColumnLists) {
        for (const uint8_t position : column) {
            EXPECT_TRUE(inGridOrNone(position, kNoEntry)) << +position;
            if (position != kNoEntry) {
                EXPECT_TRUE(columnKeys.insert(position).second) << +position;
            }
        }
    }
    for (const auto& step : kShowPattern) {
        for (const uint8_t position : step) {
            EXPECT_TRUE(inGridOrNone(position, kNoEntry)) << +position;
        }
    }
    for (const auto& pair : kPairPattern) {
        EXPECT_TRUE(gridKeys.contains(pair[0]) && gridKeys.contains(pair[1]));
    }
}

TEST(LightingTablesTest, GivenRowsOfTheLayoutTables) {
    EXPECT_EQ(kStepPattern[1][0], 0);
    EXPECT_EQ(kStepPattern[50][0], 121);
    EXPECT_EQ(kStepPattern[50][10], 51);
    EXPECT_EQ(kStepPattern[51][8], 120);
    EXPECT_EQ(kColumnLists[2], (std::array<uint8_t, 7>{0, 22, 43, 64, 85, 107, 102}));
    EXPECT_EQ(kColumnLists[22], (std::array<uint8_t, 7>{20, 41, 119, 118, 255, 255, 255}));
    EXPECT_EQ(kTwinklePreset[0], kTwinklePreset[1]);
    EXPECT_EQ(kTwinklePreset[22], (std::array<uint8_t, 6>{192, 162, 132, 102, 72, 32}));
    EXPECT_EQ(kShowPattern[4], (std::array<uint8_t, 6>{4, 114, 22, 99, 255, 255}));
    EXPECT_EQ(kShowPattern[19], (std::array<uint8_t, 6>{31, 94, 255, 255, 255, 255}));
    for (int i = 0; i < 10; ++i) {
        const std::array<uint8_t, 10> head = {88, 24, 101, 57, 16, 69, 35, 34, 36, 51};
        EXPECT_EQ(kSparkleList[i], head[i]);
    }
}

}  // namespace
