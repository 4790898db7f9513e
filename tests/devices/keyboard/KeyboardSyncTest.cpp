// The synchronisation threads on the simulated keyboard's consumer-control interfaces.

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "SimKeyboardFixture.h"

namespace {

using namespace KeyboardTest;
using namespace std::chrono_literals;
using Kind = KeyboardEventKind;

// Collects events and lets the test wait for a number of them.
class WaitingSink : public IKeyboardEventSink {
public:
    void OnKeyboardEvent(int linkType, const KeyboardEvent& event) override {
        {
            std::lock_guard lock(mutex);
            events.push_back({linkType, event});
        }
        arrived.notify_all();
    }
    std::vector<std::pair<int, KeyboardEvent>> WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, 5s, [&] { return events.size() >= count; });
        return events;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int, KeyboardEvent>> events;
};

class KeyboardSyncTest : public SimKeyboardFixture {
protected:
    KeyboardSyncTest() { controller.SetEventSink(&sink); }
    // The sink goes before the controller: no thread may still be handing it an event.
    ~KeyboardSyncTest() override {
        controller.CloseConsumerInterface(KeyboardController::kCableLink);
        controller.CloseConsumerInterface(KeyboardController::kReceiverLink);
    }
    WaitingSink sink;
};

TEST_F(KeyboardSyncTest, KeyPressesAndProfileSwitchesArriveFromTheCableThread) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    ASSERT_TRUE(controller.OpenConsumerInterface(kCableEvents, KeyboardController::kCableLink));
    EXPECT_FALSE(controller.ConsumerInterfaceOpen(KeyboardController::kReceiverLink));
    keyboard.PressKey(0x10);
    keyboard.SwitchProfile(2);
    const auto events = sink.WaitFor(4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].second.kind, Kind::KeyPressed);
    EXPECT_EQ(events[0].second.keyCode, 0x10);
    EXPECT_EQ(events[1].second.kind, Kind::KeyReleased);
    EXPECT_EQ(events[2].second.kind, Kind::ProfileChanged);
    EXPECT_EQ(events[3].second.kind, Kind::ActiveProfile);
    for (const auto& [link, event] : events) {
        EXPECT_EQ(link, KeyboardController::kCableLink);
    }
    EXPECT_EQ(controller.Settings().DeviceState().profile, 2);
    // The profile is reloaded first, then the settings of the new profile read.
    int reloads = 0;
    EXPECT_EQ(controller.OnReconnected([&] {
        ++reloads;
        EXPECT_EQ(lighting.Lighting().green, 0x00);
    }),
              2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(lighting.Lighting().green, 0x80);
    EXPECT_FALSE(controller.TakeProfileChange());
}

TEST_F(KeyboardSyncTest, TheReceiverThreadCarriesEventsWhileTheCableIsAway) {
    OpenPath(SimPath::Receiver);
    ASSERT_TRUE(
        controller.OpenConsumerInterface(kReceiverEvents, KeyboardController::kReceiverLink));
    keyboard.ChangeMode(3);
    const auto events = sink.WaitFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, KeyboardController::kReceiverLink);
    EXPECT_EQ(events[0].second.kind, Kind::SettingsChanged);
    int reloads = 0;
    controller.OnReconnected([&] { ++reloads; });
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(lighting.Lighting().mode, 3);
}

TEST_F(KeyboardSyncTest, StoppingAThreadBlockedInAReadReturnsAndClosesTheInterface) {
    OpenPath(SimPath::Cable);
    ASSERT_TRUE(controller.OpenConsumerInterface(kCableEvents, KeyboardController::kCableLink));
    std::this_thread::sleep_for(20ms);  // let the thread reach its read; no report will come
    auto closing = std::async(std::launch::async, [&] {
        controller.CloseConsumerInterface(KeyboardController::kCableLink);
    });
    ASSERT_EQ(closing.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(controller.ConsumerInterfaceOpen(KeyboardController::kCableLink));
    keyboard.PressKey(0x01);
    EXPECT_TRUE(sink.WaitFor(0).empty());
}

TEST_F(KeyboardSyncTest, AFailedOpenIdlesUntilReopenedAndUnplugEndsNoThread) {
    ASSERT_FALSE(controller.OpenConsumerInterface(kCableEvents, KeyboardController::kCableLink));
    OpenPath(SimPath::Cable);
    ASSERT_TRUE(controller.OpenConsumerInterface(kCableEvents, KeyboardController::kCableLink));
    keyboard.Unplug(SimPath::Cable);
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    ASSERT_TRUE(controller.OpenConsumerInterface(kCableEvents, KeyboardController::kCableLink));
    keyboard.SendEvent(0x0401);
    ASSERT_EQ(sink.WaitFor(1).size(), 1u);
}

}  // namespace
