// Hundreds of plug and unplug cycles of the keyboard's cable and receiver, alternating and both
// at once, through the window's own discovery: nothing leaks (descriptors, threads; memory
// under the leak checker) and the keyboard works after the last plug.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <memory>
#include <thread>

#include "UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 10000;
constexpr int kRounds = 80;

int CountEntries(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class HotplugSoakTest : public ::testing::Test {
protected:
    void SetUp() override { ui::test::UseProgramSkin(); }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
    }

    enum class Paths { None, Cable, Receiver, Both };

    // The keyboard's channel and consumer interfaces as `paths` leave them, each through a
    // current handle.
    bool Settled(Paths paths) {
        CCommandChannel& channel = keyboard->Channel();
        CCommandChannel& notify = keyboard->NotifyChannel();
        switch (paths) {
            case Paths::None:
                return !channel.IsOpen() && !channel.Wired().IsOpen() &&
                       !channel.Receiver().IsOpen() && !notify.Wired().IsOpen() &&
                       !notify.Receiver().IsOpen();
            case Paths::Cable:
                return channel.IsOpen() && !channel.IsWireless() && channel.Wired().IsCurrent() &&
                       notify.Wired().IsCurrent() && !notify.Receiver().IsOpen();
            case Paths::Receiver:
                return channel.IsOpen() && channel.IsWireless() && channel.Receiver().IsCurrent() &&
                       notify.Receiver().IsCurrent() && !notify.Wired().IsOpen();
            case Paths::Both:
                return channel.IsOpen() && !channel.IsWireless() && channel.Wired().IsCurrent() &&
                       notify.Wired().IsCurrent() && notify.Receiver().IsCurrent();
        }
        return false;
    }
    void Plug(const char* name, Paths then) {
        ASSERT_TRUE(SimulatedProducts::Instance().Plug(name)) << name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Settled(then); }, kWaitMs)) << name;
    }
    void Unplug(const char* name, Paths then) {
        SimulatedProducts::Instance().Unplug(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Settled(then); }, kWaitMs)) << name;
    }
    // The window with the keyboard plugged in by `request` and connected.
    void Open(const char* request) {
        ASSERT_TRUE(SimulatedProducts::Instance().Plug(request));
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        window->SetScanInterval(2ms);
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->SelectedDevice() != nullptr; }, kWaitMs));
        keyboard = dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
        ASSERT_NE(keyboard, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectWorking());
    }
    // Shown, connected (the keyboard's settings read) and answering.
    void ExpectWorking() {
        CDeviceOptionUI* item = ui::test::FamilyItem(window->SelectorItems(), kFamilyKeyboard);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->IsShown(); }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->LightThreadRunning(); }, kWaitMs));
        EXPECT_EQ(window->SelectedDevice(), keyboard);
        EXPECT_EQ(keyboard->WriteSystemSettings(), kCommandSuccess);
    }

    ui::test::UserDataFolder data;
    std::unique_ptr<CMainWnd> window;
    COstrevanKeyboardDevice* keyboard = nullptr;
};

TEST_F(HotplugSoakTest, CableAndReceiverComeAndGoWithoutLeaksAndTheKeyboardWorksAfter) {
    ASSERT_NO_FATAL_FAILURE(Open("keyboard-wired,latency=1"));
    const int fds = CountEntries("/proc/self/fd");
    const int threads = CountEntries("/proc/self/task");

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Unplug("keyboard-wired", Paths::None));
        ASSERT_NO_FATAL_FAILURE(Plug("keyboard-wired", Paths::Cable));
    }
    // Alternating: the product moves from its cable to its receiver and back.
    for (int round = 0; round < kRounds / 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Unplug("keyboard-wired", Paths::None));
        ASSERT_NO_FATAL_FAILURE(Plug("keyboard-receiver", Paths::Receiver));
        ASSERT_NO_FATAL_FAILURE(Unplug("keyboard-receiver", Paths::None));
        ASSERT_NO_FATAL_FAILURE(Plug("keyboard-wired", Paths::Cable));
    }
    ASSERT_NO_FATAL_FAILURE(Unplug("keyboard-wired", Paths::None));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Plug("keyboard-both", Paths::Both));
        ASSERT_NO_FATAL_FAILURE(Unplug("keyboard-both", Paths::None));
    }
    ASSERT_NO_FATAL_FAILURE(Plug("keyboard-wired", Paths::Cable));

    ASSERT_NO_FATAL_FAILURE(ExpectWorking());
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
}

TEST_F(HotplugSoakTest, AReplugDuringAKeyTableUploadFailsItCleanlyAndTheNextSucceeds) {
    // Answers 20 ms late stretch the upload over a few hundred milliseconds.
    ASSERT_NO_FATAL_FAILURE(Open("keyboard-wired,latency=20"));
    std::thread replug([] {
        std::this_thread::sleep_for(60ms);
        SimulatedProducts::Instance().Unplug("keyboard-wired");
        std::this_thread::sleep_for(30ms);
        SimulatedProducts::Instance().Plug("keyboard-wired,latency=20");
    });
    const auto start = std::chrono::steady_clock::now();
    const int interrupted = keyboard->UploadKeyTable();
    const auto took = std::chrono::steady_clock::now() - start;
    replug.join();
    EXPECT_NE(interrupted, kCommandSuccess);
    EXPECT_LT(took, 2s) << "failed at once, not after the command timeouts";

    ASSERT_TRUE(QTest::qWaitFor([&] { return Settled(Paths::Cable); }, kWaitMs));
    EXPECT_EQ(keyboard->UploadKeyTable(), kCommandSuccess);
    EXPECT_EQ(keyboard->Channel().Wired().DevicePath().rfind("sim/keyboard-wired#", 0), 0u);
}

}  // namespace
