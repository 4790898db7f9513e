// Sleep and wake: the `suspended state` and light-control flags, device messages that come
// while asleep, and a simulated keyboard that is lit as before after the wake.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "hid/VirtualHidBus.h"
#include "lighting/LightingModes.h"
#include "protocol/COstrevanUSBDevice.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"
#include "ui/DeviceGrabSink.h"
#include "ui/PowerBroadcast.h"
#include "ui/PowerEvents.h"

namespace {

using Message = PowerBroadcast::Message;
constexpr unsigned kArrived = kDeviceArrivedMessage;
constexpr unsigned kLost = kDeviceLostMessage;
constexpr unsigned kReachable = kDeviceReachableMessage;

TEST(PowerBroadcast, SleepAndWakeSequences) {
    struct Step {
        unsigned event;
        int lightControl;
        int suspendedState;
        std::optional<int> passed;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"sleep then wake", {{4, 1, 0, 0}, {18, 1, 1, 1}}},
        {"another program has the lighting", {{4, 0, 0, 0}, {18, 0, 1, 0}}},
        {"light control handed back while asleep", {{4, 0, 0, 0}, {18, 1, 1, 1}}},
        {"a second sleep announcement", {{4, 1, 0, 0}, {4, 1, 0, 0}, {18, 1, 1, 1}}},
        {"wake without sleep", {{18, 1, 1, 1}}},
        {"other events change nothing",
         {{7, 1, 1, std::nullopt}, {4, 1, 0, 0}, {10, 1, 0, std::nullopt}, {18, 1, 1, 1}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PowerBroadcast power;
        EXPECT_EQ(power.SuspendedState(), 1);
        for (const Step& step : each.steps) {
            EXPECT_EQ(power.OnEvent(step.event, step.lightControl), step.passed);
            EXPECT_EQ(power.SuspendedState(), step.suspendedState);
        }
    }
}

TEST(PowerBroadcast, DeviceMessagesWhileAsleepAreHeldAndReducedToTheListAtWake) {
    struct Case {
        const char* name;
        std::vector<Message> held;
        std::vector<int> connectedAtWake;
        std::vector<Message> handled;
    };
    const std::vector<Case> cases{
        {"an arrival", {{kArrived, 2, 0}}, {2}, {{kArrived, 2, 0}}},
        {"a loss", {{kLost, 0, 0}}, {}, {{kLost, 0, 0}}},
        {"unplugged and plugged back",
         {{kLost, 0, 0}, {kArrived, 0, 0}},
         {0},
         {{kLost, 0, 0}, {kArrived, 0, 0}}},
        {"plugged and gone again", {{kArrived, 0, 0}, {kLost, 0, 0}}, {}, {{kLost, 0, 0}}},
        {"two entries keep their order",
         {{kArrived, 1, 0}, {kLost, 0, 0}, {kArrived, 0, 0}},
         {0, 1},
         {{kArrived, 1, 0}, {kLost, 0, 0}, {kArrived, 0, 0}}},
        {"the last reachability per family, after the entries",
         {{kReachable, 1, 0}, {kArrived, 0, 0}, {kReachable, 0, 1}, {kReachable, 1, 1}},
         {0},
         {{kArrived, 0, 0}, {kReachable, 0, 1}, {kReachable, 1, 1}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PowerBroadcast power;
        EXPECT_FALSE(power.Hold(kArrived, 0, 0));  // awake: handled as it comes
        power.OnEvent(PowerBroadcast::kSuspend, 1);
        EXPECT_FALSE(power.Hold(3089, 0, 0));
        for (const Message& message : each.held) {
            EXPECT_TRUE(power.Hold(message.message, message.wParam, message.lParam));
        }
        power.OnEvent(PowerBroadcast::kResumeAutomatic, 1);
        const auto connected = [&](int index) {
            return std::find(each.connectedAtWake.begin(), each.connectedAtWake.end(), index) !=
                   each.connectedAtWake.end();
        };
        EXPECT_EQ(power.TakeHeld(connected), each.handled);
        EXPECT_TRUE(power.TakeHeld(connected).empty());
    }
}

class PowerWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ui::test::UseProgramSkin(); }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
    }

    // As the program starts: hidden (with the desktop) before any event is handled.
    void Open(bool hidden = false) {
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        window->SetPowerEvents(power);
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")))
            << window->GetLastError().toStdString();
        if (hidden) {
            window->StartHidden();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SelectorItems().empty(); }, 5000));
    }
    static uint8_t ActiveMode() {
        const SimKeyboardMemory memory = SimulatedProducts::Instance().Keyboard()->Memory();
        SimKeyboardMemory copy = memory;
        return copy.Record(copy.config[0])[1];
    }

    ui::test::UserDataFolder data;
    ManualPowerEvents power;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(PowerWindowTest, ReplugWhileAsleepIsHandledAtWakeAndTheKeyboardIsLitAsBefore) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->SelectedDevice() != nullptr; }, 10000));
    COstrevanUSBDevice* keyboard = window->SelectedDevice();
    CDeviceOptionUI* item = ui::test::FamilyItem(window->SelectorItems(), kFamilyKeyboard);
    // Connected: the keyboard's settings have been read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->Lighting().mode != 0; }, 10000));
    const uint8_t mode = ActiveMode();
    ASSERT_EQ(keyboard->Lighting().mode, mode);

    power.Sleep();
    EXPECT_EQ(window->SuspendedState(), 0);
    EXPECT_EQ(keyboard->FrameOutputEnabled(), 0);
    EXPECT_EQ(window->LightControl(), 1);

    // Unplugged while asleep: the loss is held, so the item stays until the wake.
    SimulatedProducts::Instance().Unplug("keyboard-wired");
    DeviceList& list = window->GetDeviceList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Entry(0).connected == 0; }, 10000));
    QTest::qWait(300);
    EXPECT_TRUE(item->IsShown());
    // Back, and its memory lost the lighting (a keyboard powered down with the computer).
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    SimulatedProducts::Instance().Keyboard()->EditMemory([mode](SimKeyboardMemory& memory) {
        memory.Record(memory.config[0])[1] = static_cast<uint8_t>(mode == 1 ? 2 : 1);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Entry(0).connected != 0; }, 10000));
    EXPECT_FALSE(keyboard->Channel().Wired().IsCurrent());

    power.Wake();
    EXPECT_EQ(window->SuspendedState(), 1);
    EXPECT_EQ(keyboard->FrameOutputEnabled(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->Channel().Wired().IsCurrent(); }, 10000));
    EXPECT_TRUE(item->IsShown());
    EXPECT_EQ(window->SelectedDevice(), keyboard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveMode() == mode; }, 10000));
    EXPECT_EQ(keyboard->Lighting().mode, mode);
}

TEST_F(PowerWindowTest, LightControlBackOnWritesTheLightingAgainOnlyWhenItChanges) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->SelectedDevice() != nullptr; }, 10000));
    COstrevanUSBDevice* keyboard = window->SelectedDevice();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->Lighting().mode != 0; }, 10000));
    const auto writes = [] {
        int count = 0;
        for (const auto& packet : SimulatedProducts::Instance().Keyboard()->Requests()) {
            count += packet[3] == kCmdWriteConfig ? 1 : 0;
        }
        return count;
    };
    const int before = writes();
    keyboard->SetLightControl(0);
    EXPECT_EQ(keyboard->FrameOutputEnabled(), 0);
    keyboard->SetLightControl(1);
    EXPECT_GT(writes(), before);
    EXPECT_EQ(keyboard->FrameOutputEnabled(), 1);
    const int afterHandBack = writes();
    keyboard->SetLightControl(1);  // no change: nothing written
    EXPECT_EQ(writes(), afterHandBack);
}

// A start with the desktop (--hidden): a keyboard that connects is taken up as if the window
// were open, and the lighting the program drives reaches it.
TEST_F(PowerWindowTest, AtLoginAConnectingKeyboardIsDrivenWithoutTheWindowBeingOpened) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    SimKeyboardProduct* simulated = SimulatedProducts::Instance().Keyboard();
    // Host colour: a mode whose frames the program streams.
    simulated->EditMemory([](SimKeyboardMemory& memory) {
        memory.Record(memory.config[0])[1] = static_cast<uint8_t>(KeyboardMode::kHostColour);
    });
    Open(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* keyboard = dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
            return keyboard != nullptr && keyboard->LightThreadRunning();
        },
        10000));
    const uint64_t frames = simulated->LivePackets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return simulated->LivePackets() > frames + 5; }, 10000));
    EXPECT_FALSE(window->IsShownOnScreen());
    auto* keyboard = dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
    EXPECT_EQ(keyboard->Lighting().mode, KeyboardMode::kHostColour);
    EXPECT_FALSE(keyboard->ProfileName().empty());
}

}  // namespace
