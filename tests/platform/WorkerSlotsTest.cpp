#include "platform/WorkerSlots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A worker that ends only when released, whatever it is asked: the stubborn thread shutdown
// must not wait for forever nor kill.
struct Stubborn {
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    std::atomic<int> beats{0};
};

void WaitUntil(const std::atomic<bool>& flag) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!flag.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(WorkerSlots, StartRefusesATakenSlotAndSlotsOutsideTheTable) {
    WorkerSlots slots;
    EXPECT_TRUE(slots.Start(3, [](std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(1ms);
        }
    }));
    EXPECT_TRUE(slots.IsOccupied(3));
    EXPECT_FALSE(slots.Start(3, [](std::stop_token) {}));
    EXPECT_FALSE(slots.Start(WorkerSlots::kSlotCount, [](std::stop_token) {}));
    EXPECT_FALSE(slots.Start(4, nullptr));
    const auto results = slots.StopAll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].slot, 3u);
    EXPECT_TRUE(results[0].ended);
    EXPECT_FALSE(slots.IsOccupied(3));
}

TEST(WorkerSlots, EveryWorkerIsAskedBeforeAnyIsWaitedFor) {
    WorkerSlots slots;
    std::atomic<int> stopped{0};
    for (std::size_t slot : {0u, 1u, 8u}) {
        slots.Start(slot, [&stopped](std::stop_token stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(1ms);
            }
            ++stopped;
        });
    }
    const auto results = slots.StopAll();
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        EXPECT_TRUE(result.ended) << result.slot;
    }
    EXPECT_EQ(stopped.load(), 3);
}

TEST(WorkerSlots, AWorkerThatIgnoresItsStopIsLeftRunningNotKilled) {
    auto stubborn = std::make_shared<Stubborn>();
    std::atomic<bool> politeEnded{false};
    WorkerSlots slots;
    slots.Start(2, [stubborn](std::stop_token) {
        while (!stubborn->release.load()) {
            ++stubborn->beats;
            std::this_thread::sleep_for(1ms);
        }
        stubborn->ended = true;
    });
    slots.Start(5, [&politeEnded](std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(1ms);
        }
        politeEnded = true;
    });

    const auto started = std::chrono::steady_clock::now();
    const auto results = slots.StopAll(200ms);
    // Generous bound: the stubborn slot costs its wait, not forever.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].slot, 2u);
    EXPECT_FALSE(results[0].ended);
    EXPECT_EQ(results[1].slot, 5u);
    EXPECT_TRUE(results[1].ended);
    EXPECT_TRUE(politeEnded.load());
    EXPECT_FALSE(slots.IsOccupied(2));

    // Still alive after the wait: it keeps beating until it is released.
    const int beats = stubborn->beats.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_GT(stubborn->beats.load(), beats);
    EXPECT_FALSE(stubborn->ended.load());
    stubborn->release = true;
    WaitUntil(stubborn->ended);
    EXPECT_TRUE(stubborn->ended.load());
}

TEST(WorkerSlots, ASlotCanBeUsedAgainAfterStopping) {
    WorkerSlots slots;
    std::atomic<int> runs{0};
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(slots.Start(0, [&runs](std::stop_token) { ++runs; }));
        slots.StopAll();
    }
    EXPECT_EQ(runs.load(), 2);
}

}  // namespace
