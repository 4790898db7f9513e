#include "lighting/LightThread.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "lighting/KeyboardLighting.h"
#include "lighting/LightingModes.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::steady_clock::duration kPassWait = 1ms;

TEST(LightThreadTest, RunsPassesUntilStopped) {
    std::atomic<int> passes{0};
    LightThread thread;
    thread.Start([&] {
        ++passes;
        return kPassWait;
    });
    while (passes.load() < 5) {
        std::this_thread::yield();
    }
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    const int stoppedAt = passes.load();
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(passes.load(), stoppedAt);
    thread.Stop();  // stopping twice is harmless
}

// A thread parked in a long wait (the channel is away) still ends at once when stopped.
TEST(LightThreadTest, StopEndsALongWaitPromptly) {
    std::atomic<bool> entered{false};
    LightThread thread;
    thread.Start([&] {
        entered = true;
        return std::chrono::steady_clock::duration(1h);
    });
    while (!entered.load()) {
        std::this_thread::yield();
    }
    const auto start = std::chrono::steady_clock::now();
    thread.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// A thread parked because nothing needs its frames runs its next pass as soon as it is woken,
// and a wake that comes while a pass runs is not lost.
TEST(LightThreadTest, WakeEndsALongWaitWithAPass) {
    std::atomic<int> passes{0};
    LightThread thread;
    thread.Start([&] {
        ++passes;
        return std::chrono::steady_clock::duration(1h);
    });
    const auto reaches = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (passes.load() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return passes.load() >= count;
    };
    ASSERT_TRUE(reaches(1));
    for (int expected = 2; expected <= 4; ++expected) {
        thread.Wake();
        ASSERT_TRUE(reaches(expected)) << "wake " << expected - 1 << " ran no pass";
    }
    thread.Stop();
    EXPECT_EQ(passes.load(), 4);
}

TEST(LightThreadTest, StartReplacesARunningThread) {
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    LightThread thread;
    thread.Start([&] {
        ++first;
        return kPassWait;
    });
    thread.Start([&] {
        ++second;
        return kPassWait;
    });
    const int firstAtRestart = first.load();
    while (second.load() < 3) {
        std::this_thread::yield();
    }
    EXPECT_EQ(first.load(), firstAtRestart);
}

// The light thread renders while the user-interface side changes the lighting, feeds audio
// and copies frames (ThreadSanitizer checks the sharing in CI).
TEST(LightThreadTest, KeyboardLightingIsSharedSafelyWithTheLightThread) {
    SystemTickSource ticks;
    KeyboardLighting lighting(ticks);
    lighting.BeginPasses();
    std::atomic<int> framesRun{0};
    LightThread thread;
    thread.Start([&] {
        if (lighting.RunPass() == PassAction::EffectFrame) {
            ++framesRun;
        }
        return lighting.NextPassWait();
    });
    std::array<uint8_t, 100> spectrum{};
    spectrum[0] = 0xD0;
    spectrum[1] = 0x07;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (int round = 0; framesRun.load() < 3 && std::chrono::steady_clock::now() < deadline;
         ++round) {
        LightingState state{.mode = static_cast<uint8_t>(1 + round % 27),
                            .brightness = 4,
                            .speed = 4,
                            .direction = 1,
                            .multiColour = 1};
        lighting.ApplyLighting(state);
        lighting.FeedAudioSpectrum(spectrum);
        lighting.OnKeyEvent(round % 126, 1 + round % 2);
        const KeyboardFrame frame = lighting.CopyFrame();
        EXPECT_EQ(frame.size(), 170u);
        std::this_thread::sleep_for(2ms);
    }
    thread.Stop();
    EXPECT_GE(framesRun.load(), 3);
}

// Waiting as long as the system tick source says always lands on a new tick count.
TEST(TickSourceTest, UntilNextTickReachesTheNextCount) {
    SystemTickSource ticks;
    for (int i = 0; i < 3; ++i) {
        const uint32_t before = ticks.TickCount();
        const auto wait = ticks.UntilNextTick();
        EXPECT_GT(wait, 0ns);
        EXPECT_LE(wait, 15'625us + 200us);
        std::this_thread::sleep_for(wait);
        EXPECT_NE(ticks.TickCount(), before);
    }
}

TEST(KeyboardLightingTest, ModeChangeResetsAndSetsUpTheEffect) {
    FakeTickSource ticks;
    KeyboardLighting lighting(ticks);
    LightingState state{.mode = 15, .brightness = 4, .speed = 4};
    EXPECT_TRUE(lighting.ApplyLighting(state));
    state.brightness = 2;
    EXPECT_FALSE(lighting.ApplyLighting(state));  // same mode: the effect runs on
    state.mode = 19;
    EXPECT_TRUE(lighting.ApplyLighting(state));
    EXPECT_TRUE(lighting.ApplyLighting(state));  // mode 19 reloads its colours every time
}

TEST(KeyboardLightingTest, PassesFollowTheFakeClock) {
    FakeTickSource ticks;
    KeyboardLighting lighting(ticks);
    lighting.ApplyLighting({.mode = 20, .brightness = 4, .speed = 0});
    lighting.SetLightValue(3, {9, 9, 9, 9});
    lighting.SetLightValue(500, {9, 9, 9, 9});  // outside the frame: ignored
    lighting.BeginPasses();
    int frames = 0;
    for (int tick = 0; tick < 16; ++tick) {
        ticks.AdvanceTicks(1);
        frames += lighting.RunPass() == PassAction::EffectFrame;
    }
    EXPECT_EQ(frames, 2);  // speed 0: every 8 ticks
    EXPECT_EQ(lighting.CopyFrame()[3], LightValue{});

    lighting.ApplyLighting({.mode = 28, .brightness = 4});
    lighting.SetLightRecords({LightRecord{.type = 1, .brightness = 4, .red = 7}});
    ticks.AdvanceTicks(1);
    EXPECT_EQ(lighting.RunPass(), PassAction::EffectList);
    const KeyboardFrame frame = lighting.CopyFrame();
    EXPECT_EQ(frame[0], (LightValue{7, 0, 0, 255}));  // the record overrides the player
    EXPECT_EQ(frame[1], LightValue{});                // an empty effect list is black
}

// A thread that wakes every third tick and catches up shows the frames of one that wakes on every
// tick, whatever the effect's period, in the wave and in the audio mode.
TEST(KeyboardLightingTest, CatchingUpOnMissedTicksGivesTheFramesOfEveryTickPasses) {
    const struct {
        uint8_t mode;
        uint8_t speed;
    } cases[] = {{1, 4}, {1, 2}, {1, 0}, {KeyboardMode::kAudio, 4}};
    std::array<uint8_t, 100> spectrum{};
    for (size_t i = 0; i < spectrum.size(); ++i) {
        spectrum[i] = static_cast<uint8_t>(i * 37);
    }
    for (const auto [mode, speed] : cases) {
        FakeTickSource everyTickClock;
        FakeTickSource catchUpClock;
        KeyboardLighting everyTick(everyTickClock);
        KeyboardLighting catchUp(catchUpClock);
        for (KeyboardLighting* lighting : {&everyTick, &catchUp}) {
            lighting->ApplyLighting({.mode = mode, .brightness = 4, .speed = speed});
            lighting->FeedAudioSpectrum(spectrum);
            lighting->BeginPasses();
        }
        int changes = 0;
        KeyboardFrame previous = everyTick.CopyFrame();
        for (int wake = 0; wake < 12; ++wake) {
            for (int tick = 0; tick < 3; ++tick) {
                everyTickClock.AdvanceTicks(1);
                everyTick.RunPass();
            }
            catchUpClock.AdvanceTicks(3);
            catchUp.RunPassesToNow();
            ASSERT_EQ(catchUp.CopyFrame(), everyTick.CopyFrame())
                << "mode " << int(mode) << ", speed " << int(speed) << ", wake " << wake;
            changes += everyTick.CopyFrame() != previous;
            previous = everyTick.CopyFrame();
        }
        EXPECT_GT(changes, 0) << "mode " << int(mode) << ", speed " << int(speed);
        // Without a new tick nothing runs.
        EXPECT_EQ(catchUp.RunPassesToNow(), PassAction::None);
    }
}

// Lights off stays black with a user effect loaded; mode 28 plays it.
TEST(KeyboardLightingTest, ModeZeroIsOffAndOnlyModeTwentyEightPlaysTheUserEffect) {
    FakeTickSource ticks;
    KeyboardLighting lighting(ticks);
    lighting.SetEffectSteps({LightEffectStep{
        .type = 1, .brightness = 4, .speed = 4, .red = 0x30, .green = 0x60, .timeMs = 100000}});
    lighting.SetLightValue(5, {9, 9, 9, 9});
    lighting.BeginPasses();
    lighting.ApplyLighting({.mode = KeyboardMode::kLightsOff, .brightness = 4});
    for (int pass = 0; pass < 4; ++pass) {
        ticks.AdvanceTicks(1);
        EXPECT_EQ(lighting.RunPass(), PassAction::EffectFrame);
    }
    EXPECT_EQ(lighting.CopyFrame(), KeyboardFrame{});

    lighting.ApplyLighting({.mode = KeyboardMode::kEffectList, .brightness = 4});
    ticks.AdvanceTicks(1);
    EXPECT_EQ(lighting.RunPass(), PassAction::EffectList);
    EXPECT_EQ(lighting.CopyFrame()[5], (LightValue{0x30, 0x60, 0, 255}));
}

}  // namespace
