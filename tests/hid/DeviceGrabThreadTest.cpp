#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "hid/DeviceGrabThread.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 10s;
// Slow looks that never come while a test runs: only a moved count makes a wake look.
constexpr auto kNeverLooksUnasked = std::chrono::hours(1);

// What a backend's change count tells.
enum class Changes {
    Unknown,    // nothing: every wake lists
    OfBus,      // the simulated-product bus's own count
    Signalled,  // the bus's count and its change signal
    Frozen,     // a count that never moves, whatever is plugged
};

// The simulated-product bus, counting listings and opens and failing the first `failures`
// listings.
class CountingBackend : public IHidBackend {
public:
    explicit CountingBackend(int failures = 0, Changes tells = Changes::Unknown)
        : failuresLeft(failures), changes(tells) {}

    bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) override {
        ++listings;
        if (failuresLeft.load() > 0) {
            --failuresLeft;
            return false;
        }
        return VirtualHidBus::Instance().EnumerateInterfaces(interfaces);
    }
    bool Owns(const std::string& path) const override {
        return VirtualHidBus::Instance().Owns(path);
    }
    std::unique_ptr<IHidConnection> Open(const std::string& path,
                                         const HidOpenFlags& flags) override {
        ++opens;
        return VirtualHidBus::Instance().Open(path, flags);
    }
    std::optional<uint64_t> ChangeCount() override {
        switch (changes) {
            case Changes::OfBus:
            case Changes::Signalled:
                return VirtualHidBus::Instance().ChangeCount();
            case Changes::Frozen:
                return 7;
            case Changes::Unknown:
                break;
        }
        return std::nullopt;
    }

    std::vector<int> ChangeDescriptors() override {
        return changes == Changes::Signalled ? VirtualHidBus::Instance().ChangeDescriptors()
                                             : std::vector<int>{};
    }

    std::atomic<int> listings{0};
    std::atomic<int> opens{0};

private:
    std::atomic<int> failuresLeft;
    const Changes changes;
};

class RecordingSink : public IDeviceGrabSink {
public:
    void EntryArrived(int index) override { Record(arrived, index); }
    void EntryLost(int index) override { Record(lost, index); }
    void FirstScanComplete() override { Record(firstScans, 0); }

    // Waits until `events` holds `count` records.
    bool WaitFor(const std::vector<int>& events, size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, kWait, [&] { return events.size() >= count; });
    }
    std::vector<int> Copy(const std::vector<int>& events) {
        std::lock_guard guard(lock);
        return events;
    }

    std::vector<int> arrived;
    std::vector<int> lost;
    std::vector<int> firstScans;

private:
    void Record(std::vector<int>& events, int index) {
        std::lock_guard guard(lock);
        events.push_back(index);
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
};

// A grab thread on a counting backend, reporting to its own sink and device list.
struct GrabRig {
    explicit GrabRig(
        int failures = 0, Changes tells = Changes::Unknown,
        std::chrono::milliseconds pollInterval = DeviceGrabThread::kPollInterval,
        std::chrono::milliseconds fullLookInterval = DeviceGrabThread::kFullLookInterval)
        : backend(failures, tells), grab(list, sink, backend, pollInterval, fullLookInterval) {}

    CountingBackend backend;
    RecordingSink sink;
    DeviceList list;
    DeviceGrabThread grab;
};

class DeviceGrabThreadTest : public ::testing::Test {
protected:
    void SetUp() override { SimulatedProducts::Instance().UnplugAll(); }
    void TearDown() override { SimulatedProducts::Instance().UnplugAll(); }

    // Lets at least `cycles` further poll cycles pass.
    static void WaitCycles(const DeviceGrabThread& grab, int cycles) {
        const int target = grab.CompletedScans() + cycles;
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (grab.CompletedScans() < target && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
    }
};

TEST_F(DeviceGrabThreadTest, ListingStopsOnceEveryReachableEntryIsClaimed) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-both"));
    GrabRig rig;
    ASSERT_TRUE(rig.grab.Start());
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 4));
    WaitCycles(rig.grab, 2);
    const int listings = rig.backend.listings.load();
    WaitCycles(rig.grab, 3);
    EXPECT_EQ(rig.backend.listings.load(), listings);
    EXPECT_TRUE(rig.list.AllReachableEntriesConnected());

    // A free entry brings the listing back.
    SimulatedProducts::Instance().Unplug("keyboard-receiver");
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.lost, 2));
    WaitCycles(rig.grab, 2);
    EXPECT_GT(rig.backend.listings.load(), listings);
    rig.grab.Stop();
    EXPECT_EQ(rig.sink.Copy(rig.sink.firstScans).size(), 1u);
}

TEST_F(DeviceGrabThreadTest, FailedListingIsRetriedOnTheNextCycle) {
    // The count does not move between the failures: the retry must not wait for it.
    for (const Changes tells : {Changes::Unknown, Changes::OfBus}) {
        SCOPED_TRACE(static_cast<int>(tells));
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        GrabRig rig(3, tells, DeviceGrabThread::kPollInterval, kNeverLooksUnasked);
        ASSERT_TRUE(rig.grab.Start());
        ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 2));
        EXPECT_GE(rig.backend.listings.load(), 4);
        std::vector<int> arrived = rig.sink.Copy(rig.sink.arrived);
        std::sort(arrived.begin(), arrived.end());
        EXPECT_EQ(arrived, (std::vector<int>{0, 1}));
        rig.grab.Stop();
        EXPECT_FALSE(rig.grab.IsRunning());
        SimulatedProducts::Instance().UnplugAll();
    }
}

// The cable's two entries are claimed and the rest of the list stays free, as with a user who
// has only the keyboard: without a change count every wake lists and probes, with one only a
// plug or unplug does, and both are still seen.
TEST_F(DeviceGrabThreadTest, WakesListAndProbeOnlyWhenTheChangeCountMoved) {
    for (const Changes tells : {Changes::Unknown, Changes::OfBus}) {
        SCOPED_TRACE(static_cast<int>(tells));
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        GrabRig rig(0, tells, DeviceGrabThread::kPollInterval, kNeverLooksUnasked);
        ASSERT_TRUE(rig.grab.Start());
        ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 2));
        WaitCycles(rig.grab, 2);
        const int listings = rig.backend.listings.load();
        const int opens = rig.backend.opens.load();
        WaitCycles(rig.grab, 5);
        if (tells == Changes::Unknown) {
            // The wake under way when counting began may have listed already.
            EXPECT_GE(rig.backend.listings.load() - listings, 4);
            EXPECT_GE(rig.backend.opens.load() - opens, 2 * 4);
        } else {
            EXPECT_EQ(rig.backend.listings.load(), listings);
            EXPECT_EQ(rig.backend.opens.load(), opens);
        }

        SimulatedProducts::Instance().Unplug("keyboard-wired");
        ASSERT_TRUE(rig.sink.WaitFor(rig.sink.lost, 2));
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 4));
        EXPECT_TRUE(rig.list.Entry(0).connected != 0 && rig.list.Entry(1).connected != 0);
        rig.grab.Stop();
        SimulatedProducts::Instance().UnplugAll();
    }
}

// A backend that signals its changes lets the thread sleep between them, however short its poll
// interval: no wake at all while nothing happens, and plugs, unplugs and Stop still seen at once.
TEST_F(DeviceGrabThreadTest, BetweenSignalledChangesTheThreadSleeps) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    GrabRig rig(0, Changes::Signalled, 5ms, kNeverLooksUnasked);
    ASSERT_TRUE(rig.grab.Start());
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 2));
    const int wakes = rig.grab.CompletedScans();
    std::this_thread::sleep_for(300ms);
    // The wake under way when counting began may still end.
    EXPECT_LE(rig.grab.CompletedScans() - wakes, 1);

    SimulatedProducts::Instance().Unplug("keyboard-wired");
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.lost, 2));
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 4));
    const auto stopping = std::chrono::steady_clock::now();
    rig.grab.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, kWait);
}

TEST_F(DeviceGrabThreadTest, TheFirstWakeLooksWhateverTheCountSays) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    GrabRig rig(0, Changes::Frozen, DeviceGrabThread::kPollInterval, kNeverLooksUnasked);
    ASSERT_TRUE(rig.grab.Start());
    EXPECT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 2));
}

// A change the count missed is found by the slow look: arrivals and losses both.
TEST_F(DeviceGrabThreadTest, TheSlowLookFindsWhatTheCountMissed) {
    GrabRig rig(0, Changes::Frozen, DeviceGrabThread::kPollInterval, 300ms);
    ASSERT_TRUE(rig.grab.Start());
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.firstScans, 1));
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 2));
    SimulatedProducts::Instance().Unplug("keyboard-wired");
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.lost, 2));
    rig.grab.Stop();
}

TEST_F(DeviceGrabThreadTest, LostInterfaceIsReportedOnceAndItsEntryFreed) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-receiver"));
    GrabRig rig;
    ASSERT_TRUE(rig.grab.Start());
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.arrived, 2));
    SimulatedProducts::Instance().UnplugAll();
    ASSERT_TRUE(rig.sink.WaitFor(rig.sink.lost, 2));
    WaitCycles(rig.grab, 2);
    rig.grab.Stop();
    std::vector<int> lost = rig.sink.Copy(rig.sink.lost);
    std::sort(lost.begin(), lost.end());
    EXPECT_EQ(lost, (std::vector<int>{2, 3}));
    EXPECT_EQ(rig.list.Entry(2).connected, 0);
    EXPECT_EQ(rig.list.Entry(2).devicePath, "");
}

TEST_F(DeviceGrabThreadTest, AReplugBetweenTwoProbesIsALossAndAnArrival) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    RecordingSink sink;
    DeviceList list;
    // Polls far apart, so the product is back at its paths before the next probe, and the probe
    // that frees the old plug's entries must bring the listing that claims the new one.
    DeviceGrabThread grab(list, sink, VirtualHidBus::Instance(), 300ms, kNeverLooksUnasked);
    ASSERT_TRUE(grab.Start());
    ASSERT_TRUE(sink.WaitFor(sink.arrived, 2));
    WaitCycles(grab, 1);
    SimulatedProducts::Instance().Unplug("keyboard-wired");
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    ASSERT_TRUE(sink.WaitFor(sink.arrived, 4));
    grab.Stop();
    std::vector<int> lost = sink.Copy(sink.lost);
    std::sort(lost.begin(), lost.end());
    EXPECT_EQ(lost, (std::vector<int>{0, 1}));
    EXPECT_TRUE(list.Entry(0).connected != 0 && list.Entry(1).connected != 0);
}

}  // namespace
