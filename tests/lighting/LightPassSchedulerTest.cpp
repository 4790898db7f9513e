#include "lighting/LightPassScheduler.h"

#include <gtest/gtest.h>

#include <utility>

#include "lighting/TickSource.h"

namespace {

TEST(TickSourceTest, CountsWholeStepsOfASixtyFourthSecond) {
    using std::chrono::nanoseconds;
    EXPECT_EQ(CoarseTickCount(nanoseconds(15'624'999)), 0u);
    EXPECT_EQ(CoarseTickCount(nanoseconds(15'625'000)), 15u);
    EXPECT_EQ(CoarseTickCount(nanoseconds(31'250'000)), 31u);
    EXPECT_EQ(CoarseTickCount(nanoseconds(46'875'000)), 46u);
    EXPECT_EQ(CoarseTickCount(std::chrono::seconds(1)), 1000u);

    FakeTickSource fake(100);
    fake.AdvanceTicks(1);
    EXPECT_EQ(fake.TickCount(), 115u);
    fake.AdvanceTicks(63);
    EXPECT_EQ(fake.TickCount(), 1100u);
}

struct PeriodCase {
    int mode;
    int speed;
    int ticksPerFrame;
};

class SchedulerPeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(SchedulerPeriodTest, RunsTheFrameOncePerPeriodOfCountedTicks) {
    const PeriodCase c = GetParam();
    FakeTickSource ticks;
    LightPassScheduler scheduler;
    scheduler.Begin(ticks.TickCount());
    constexpr int kTicks = 240;
    int frames = 0;
    int firstFrameTick = 0;
    for (int tick = 1; tick <= kTicks; ++tick) {
        ticks.AdvanceTicks(1);
        const PassAction action = scheduler.Step(ticks.TickCount(), c.mode, c.speed);
        // Millisecond wake-ups until the next tick count nothing.
        EXPECT_EQ(scheduler.Step(ticks.TickCount(), c.mode, c.speed), PassAction::None);
        ticks.AdvanceMs(1);
        EXPECT_EQ(scheduler.Step(ticks.TickCount(), c.mode, c.speed), PassAction::None);
        if (action == PassAction::EffectFrame || action == PassAction::AudioFrame) {
            frames += 1;
            if (firstFrameTick == 0) {
                firstFrameTick = tick;
            }
        }
    }
    EXPECT_EQ(frames, kTicks / c.ticksPerFrame);
    EXPECT_EQ(firstFrameTick, c.ticksPerFrame);
}

INSTANTIATE_TEST_SUITE_P(Periods, SchedulerPeriodTest,
                         ::testing::Values(PeriodCase{1, 0, 8}, PeriodCase{1, 1, 5},
                                           PeriodCase{1, 2, 3}, PeriodCase{1, 3, 1},
                                           PeriodCase{1, 4, 1}, PeriodCase{27, 0, 8},
                                           PeriodCase{2, 0, 12}, PeriodCase{2, 1, 8},
                                           PeriodCase{2, 2, 5}, PeriodCase{2, 3, 1},
                                           PeriodCase{17, 2, 3}, PeriodCase{19, 4, 1},
                                           PeriodCase{1, 200, 1},  // speed bounded to level 4
                                           PeriodCase{29, 0, 2}, PeriodCase{29, 4, 2}));

// The effect list plays in mode 28 and numbers beyond the effects; lights off (0) draws its
// black frame on every pass instead.
TEST(LightPassSchedulerTest, EffectListAndLightsOffRunOnEveryCountedPass) {
    LightPassScheduler scheduler;
    scheduler.Begin(0);
    for (const auto& [mode, action] : {std::pair{28, PassAction::EffectList},
                                       {31, PassAction::EffectList},
                                       {255, PassAction::EffectList},
                                       {-1, PassAction::EffectList},
                                       {0, PassAction::EffectFrame}}) {
        EXPECT_EQ(scheduler.Step(1, mode, 0), PassAction::None);
        scheduler.Begin(0);
        EXPECT_EQ(scheduler.Step(16, mode, 0), action) << mode;
        scheduler.Begin(0);
    }
}

TEST(LightPassSchedulerTest, ATwoMillisecondStepCounts) {
    LightPassScheduler scheduler;
    scheduler.Begin(1000);
    EXPECT_EQ(scheduler.Step(1001, 1, 3), PassAction::None);
    EXPECT_EQ(scheduler.Step(1002, 1, 3), PassAction::EffectFrame);
    EXPECT_EQ(LightPassScheduler::Period(1, 0), 8);
    EXPECT_EQ(LightPassScheduler::Period(31, 0), 0);
}

}  // namespace
