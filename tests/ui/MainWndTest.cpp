// The main window: selector and "No_device_Link", bringing the window up, closing versus
// exiting, the worker slots at exit, and a simulated keyboard from plug to selected item.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "UiTestSupport.h"
#include "dui/CMenuWnd.h"
#include "hid/VirtualHidBus.h"
#include "protocol/COstrevanUSBDevice.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"
#include "ui/CMsgWnd.h"
#include "ui/DeviceGrabSink.h"

namespace {

using namespace std::chrono_literals;

class MainWndTest : public ::testing::Test {
protected:
    void SetUp() override { ui::test::UseProgramSkin(); }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
    }

    // Creates the window and waits for its layout to be up ("windowinit" has run).
    void Open() {
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        for (auto& [slot, body] : workers) {
            window->SetWorker(slot, std::move(body));
        }
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")))
            << window->GetLastError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SelectorItems().empty(); }, 5000));
    }
    dui::CControlUI* Find(const char* name) {
        return window->GetPaintManager().FindControl(QLatin1String(name));
    }
    bool NoDeviceShown() { return Find("No_device_Link")->IsVisible(); }
    CDeviceOptionUI* KeyboardItem() {
        return ui::test::FamilyItem(window->SelectorItems(), kFamilyKeyboard);
    }

    ui::test::UserDataFolder data;
    std::vector<std::pair<std::size_t, WorkerSlots::Body>> workers;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWndTest, TheKeyboardFamilyHasAHiddenItemAndPageFromTheStart) {
    Open();
    // The mouse, keyboard and mouse pad families are prepared at start; the headset's on arrival.
    ASSERT_EQ(window->SelectorItems().size(), 3u);
    for (const int family : {kFamilyMouse, kFamilyMousePad}) {
        ASSERT_NE(ui::test::FamilyItem(window->SelectorItems(), family), nullptr) << family;
        EXPECT_FALSE(ui::test::FamilyItem(window->SelectorItems(), family)->IsShown());
    }
    CDeviceOptionUI* item = KeyboardItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsShown());
    ASSERT_NE(item->GetDevice(), nullptr);
    EXPECT_EQ(item->GetDevice()->FamilyIndex(), 1);
    EXPECT_EQ(item->GetKind(), 1);
    // Its page binds the picture's keys and lights.
    EXPECT_NE(item->GetDevice()->KeyControl(0), nullptr);
    EXPECT_NE(item->GetDevice()->LightControl(108), nullptr);
    EXPECT_EQ(window->SelectedDevice(), nullptr);
}

TEST_F(MainWndTest, ProductMessageBringsTheWindowUpShowingNoDeviceLinkWhenNoItemIsShown) {
    Open();
    window->ShowWindow(false);
    Find("No_device_Link")->SetVisible(false);
    window->SendMessage(CMainWnd::ProductMessage(), 0, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(NoDeviceShown());
}

TEST_F(MainWndTest, ShowingSelectingAndLosingTheKeyboardItem) {
    Open();
    COstrevanUSBDevice* keyboard = KeyboardItem()->GetDevice();
    window->ShowSelectorItem(keyboard, true, true);
    EXPECT_TRUE(KeyboardItem()->IsShown());
    EXPECT_TRUE(KeyboardItem()->IsSelected());
    EXPECT_FALSE(NoDeviceShown());
    EXPECT_EQ(window->SelectedDevice(), keyboard);
    auto* pages = dynamic_cast<dui::CTabLayoutUI*>(Find("device_switch"));
    EXPECT_EQ(pages->GetItemAt(pages->GetCurSel()), keyboard);

    // Family 1 unreachable: hidden, nothing selected, the no-device panel back.
    window->SendMessage(kDeviceReachableMessage, 1, 0);
    EXPECT_FALSE(KeyboardItem()->IsShown());
    EXPECT_TRUE(NoDeviceShown());
    EXPECT_EQ(window->SelectedDevice(), nullptr);
    EXPECT_EQ(pages->GetCurSel(), 0);

    // Reachable again with no other item shown: shown and selected.
    window->SendMessage(kDeviceReachableMessage, 1, 1);
    EXPECT_TRUE(KeyboardItem()->IsShown());
    EXPECT_TRUE(KeyboardItem()->IsSelected());
    EXPECT_EQ(window->SelectedDevice(), keyboard);

    // Messages about a family without an item change nothing.
    window->SendMessage(kDeviceReachableMessage, 3, 0);
    EXPECT_TRUE(KeyboardItem()->IsShown());
}

TEST_F(MainWndTest, NextAndPreviousOnTheOnlyShownItemChangeNothing) {
    Open();
    window->ShowSelectorItem(KeyboardItem()->GetDevice(), true, true);
    window->SelectNextItem();
    window->SelectPreviousItem();
    EXPECT_TRUE(KeyboardItem()->IsSelected());
    EXPECT_EQ(window->FindFirstShownItem(),
              std::make_pair(window->SelectorIndexOf(KeyboardItem()->GetDevice()), 1));
}

TEST_F(MainWndTest, ASingleShownItemLosesItsSynchroMark) {
    Open();
    KeyboardItem()->SetSynchroSelected(true);
    window->ShowSelectorItem(window->SelectorIndexOf(KeyboardItem()->GetDevice()), true, true);
    EXPECT_FALSE(KeyboardItem()->IsSynchroSelected());
}

TEST_F(MainWndTest, HidingTheItemOfTheSelectedDeviceLeavesNoSelection) {
    Open();
    COstrevanUSBDevice* keyboard = KeyboardItem()->GetDevice();
    window->ShowSelectorItem(keyboard, true, true);
    window->HideSelectorItem(keyboard);
    EXPECT_FALSE(KeyboardItem()->IsShown());
    EXPECT_TRUE(NoDeviceShown());
    EXPECT_EQ(window->CountShownItems(), 0);
}

TEST_F(MainWndTest, ADataFolderThatCannotBeWrittenIsReportedOnceAtStart) {
    // Even root cannot make a folder below a plain file.
    TempFolder scratch;
    WriteBytes(scratch / "file", "");
    const std::string unwritable = (scratch / "file" / "data").string();
    setenv("XDG_DATA_HOME", unwritable.c_str(), 1);
    std::vector<QString> texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = dynamic_cast<CMsgWnd*>(widget);
            if (message != nullptr && message->isVisible() && !message->IsClosed()) {
                auto& pm = message->GetPaintManager();
                texts.push_back(pm.FindControl(QStringLiteral("MessageText"))->GetText());
                pm.SendNotify(pm.FindControl(QStringLiteral("confirm_btn")),
                              dui::DUI_MSGTYPE_CLICK);
            }
        }
    });
    answer.start(10);
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.empty(); }, 5000));
    QTest::qWait(300);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].contains(QString::fromStdString(unwritable))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QLatin1String("Not a directory"))) << texts[0].toStdString();
}

TEST_F(MainWndTest, AWritableDataFolderBringsNoMessage) {
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* message = dynamic_cast<CMsgWnd*>(widget);
                message != nullptr && message->isVisible()) {
                shown = true;
                message->Close(0);
            }
        }
    });
    watch.start(10);
    Open();
    QTest::qWait(300);
    EXPECT_FALSE(shown);
}

// Nothing could bring a hidden window back without a notification area: closing it ends the
// program, from the close button as from the window manager. (With one, closing only hides:
// TrayTest.)
TEST_F(MainWndTest, WithoutANotificationAreaClosingTheWindowEndsTheProgram) {
    for (const bool closeButton : {true, false}) {
        Open();
        ASSERT_FALSE(window->HasTrayIcon());
        window->BringToFront();
        bool exited = false;
        window->SetOnExit([&] { exited = true; });
        if (closeButton) {
            window->GetPaintManager().SendNotify(Find("closebtn"), dui::DUI_MSGTYPE_CLICK);
        } else {
            window->close();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return exited; }, 5000)) << closeButton;
        EXPECT_TRUE(window->IsClosed()) << closeButton;
        window.reset();
    }
}

TEST_F(MainWndTest, ThePageTabsSwitchTheSelectedDevicesFunctionPages) {
    Open();
    COstrevanUSBDevice* keyboard = KeyboardItem()->GetDevice();
    window->ShowSelectorItem(keyboard, true, true);
    auto* functions = dynamic_cast<dui::CTabLayoutUI*>(Find("device_function_switch"));
    auto* keyFunctions = dynamic_cast<dui::CTabLayoutUI*>(Find("device_key_function_switch"));
    ASSERT_NE(functions, nullptr);
    ASSERT_NE(keyFunctions, nullptr);
    const struct {
        const char* tab;
        int page;
        int functionPage;
        int keyFunctionPage;
    } cases[] = {{"key_Op_tab", 2, 0, 1},
                 {"macro_Op_tab", 3, 1, 1},
                 {"system_Op_tab", 4, 3, 1},
                 {"deng_Op_tab", 1, 0, 0}};
    for (const auto& c : cases) {
        window->GetPaintManager().SendNotify(Find(c.tab), dui::DUI_MSGTYPE_SELECTCHANGED);
        EXPECT_EQ(keyboard->GetFunctionPage(), c.page) << c.tab;
        EXPECT_EQ(functions->GetCurSel(), c.functionPage) << c.tab;
        EXPECT_EQ(keyFunctions->GetCurSel(), c.keyFunctionPage) << c.tab;
    }
}

// No text field takes the keyboard focus (and blinks its caret) before the user picks it, on
// any page; the window holds it.
TEST_F(MainWndTest, NoTextFieldTakesTheFocusUnasked) {
    Open();
    window->ShowSelectorItem(KeyboardItem()->GetDevice(), true, true);
    window->ShowWindow(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const char* tab : {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"}) {
        window->GetPaintManager().SendNotify(Find(tab), dui::DUI_MSGTYPE_SELECTCHANGED);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->focusWidget(), window.get()) << tab;
    }
}

TEST_F(MainWndTest, HidingTheWindowPausesBatteryQueriesAndBringingItBackResumesThem) {
    Open();
    COstrevanUSBDevice* keyboard = KeyboardItem()->GetDevice();
    ASSERT_EQ(keyboard->HasPower(), 1);
    window->BringToFront();
    window->GetPaintManager().SendNotify(Find("nodevice_ok_btn"), dui::DUI_MSGTYPE_CLICK);
    EXPECT_EQ(keyboard->PowerQueryPaused(), 1);
    window->SendMessage(CMainWnd::ProductMessage(), 0, 1);
    EXPECT_EQ(keyboard->PowerQueryPaused(), 0);
}

TEST_F(MainWndTest, TheTrayMenusExitClosesTheWindowAndEndsTheProgram) {
    Open();
    bool exited = false;
    window->SetOnExit([&] { exited = true; });
    dui::MenuCmd command;
    command.szName = QStringLiteral("exit");
    window->SendMessage(dui::WM_MENUCLICK, reinterpret_cast<WPARAM>(&command), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return exited; }, 5000));
    EXPECT_TRUE(window->IsClosed());
}

TEST_F(MainWndTest, AWorkerThatIgnoresItsStopDelaysExitByItsWaitAndIsLeftRunning) {
    struct State {
        std::atomic<bool> release{false};
        std::atomic<bool> ended{false};
        std::atomic<int> beats{0};
    };
    auto state = std::make_shared<State>();
    workers.emplace_back(5, [state](std::stop_token) {
        while (!state->release) {
            ++state->beats;
            std::this_thread::sleep_for(1ms);
        }
        state->ended = true;
    });
    Open();
    dui::test::DebugCapture log;
    const auto started = std::chrono::steady_clock::now();
    window->Exit();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(log.Contains("worker slot 5 did not stop"));

    const int beats = state->beats;
    std::this_thread::sleep_for(20ms);
    EXPECT_GT(state->beats.load(), beats);
    state->release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->ended.load(); }, 5000));
}

TEST_F(MainWndTest, AWorkerBlockedInASendToTheWindowDoesNotHoldUpExit) {
    std::atomic<bool> sending{false};
    workers.emplace_back(6, [this, &sending](std::stop_token stop) {
        while (!stop.stop_requested()) {
            sending = true;
            window->SendMessage(kDeviceLostMessage, 100, 0);
        }
    });
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sending.load(); }, 5000));
    dui::test::DebugCapture log;
    window->Exit();
    EXPECT_FALSE(log.Contains("did not stop"));
    EXPECT_TRUE(log.Contains("所有对象处于激发状态"));
}

TEST_F(MainWndTest, APluggedSimulatedKeyboardGetsAShownAndSelectedItem) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->SelectedDevice() != nullptr; }, 10000));
    CDeviceOptionUI* item = KeyboardItem();
    EXPECT_TRUE(item->IsShown());
    EXPECT_TRUE(item->IsSelected());
    EXPECT_FALSE(NoDeviceShown());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(item->GetDevice()->Channel().IsOpen());
    EXPECT_FALSE(item->GetDevice()->Channel().IsWireless());

    SimulatedProducts::Instance().UnplugAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item->IsShown(); }, 10000));
    EXPECT_TRUE(NoDeviceShown());
    EXPECT_EQ(window->SelectedDevice(), nullptr);
}

}  // namespace
