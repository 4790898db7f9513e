// The selector item: its icon sets and the timers through which it drives its device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "dui/CButtonUI.h"
#include "ui/IClockedDevice.h"
#include "ui/IDeviceHost.h"

namespace {

// The link and battery queries run on the item's worker, so what they touch is atomic. A held
// device does not answer its link query until released (or 2 s have passed), as a receiver
// whose keyboard is silent.
struct FakeDevice : IClockedDevice {
    std::atomic<bool> open{true};
    std::atomic<bool> wireless{false};
    std::atomic<bool> power{true};
    std::atomic<bool> linked{true};
    std::atomic<int> connected{0};
    std::atomic<int> frames{0};
    bool live = true;
    std::atomic<int> powerQueries{0};
    std::atomic<int> linkQueries{0};
    std::atomic<int> transfers{0};
    std::atomic<bool> answering{false};
    std::vector<unsigned> deferred;

    bool IsOpen() const override { return open; }
    bool IsWireless() const override { return wireless; }
    bool HasPower() const override { return power; }
    int FamilyIndex() const override { return 1; }
    bool IsLinked() override {
        ++linkQueries;
        std::unique_lock guard(lock);
        answering = true;
        released.wait_for(guard, std::chrono::seconds(2), [this] { return !held; });
        answering = false;
        return linked;
    }
    void BeginTransfer() override { ++transfers; }
    void OnConnected() override { ++connected; }
    bool RefreshLiveView() override {
        ++frames;
        return live;
    }
    void QueryPower() override { ++powerQueries; }
    void RunDeferred(unsigned timerId) override { deferred.push_back(timerId); }

    void Hold() {
        const std::lock_guard guard(lock);
        held = true;
    }
    void Release() {
        {
            const std::lock_guard guard(lock);
            held = false;
        }
        released.notify_all();
    }

    std::mutex lock;
    std::condition_variable released;
    bool held = false;
};

struct FakeHost : IDeviceHost {
    std::vector<std::pair<int, int>> reachable;

    COstrevanUSBDevice* CreateFamilyDevice(const UsbDeviceEntry&, int) override { return nullptr; }
    std::vector<COstrevanUSBDevice*> Devices() const override { return {}; }
    bool HasSelectorItem(const COstrevanUSBDevice*) const override { return false; }
    void ShowSelectorItem(COstrevanUSBDevice*, bool, bool) override {}
    void HideSelectorItem(COstrevanUSBDevice*) override {}
    int CountShownItems() const override { return 0; }
    void StartDeviceClock(COstrevanUSBDevice*) override {}
    void StopDeviceClock(COstrevanUSBDevice*) override {}
    void ConnectThroughReceiver(COstrevanUSBDevice*) override {}
    void SendReachable(int familyIndex, int flag) override {
        reachable.emplace_back(familyIndex, flag);
    }
    void CloseSettingsWindow() override { ++settingsClosed; }
    void TellOpenFailure(const std::string&, const std::string&) override {}
    void RefreshDeviceDisplay() override {}
    int settingsClosed = 0;
};

class DeviceOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        window = std::make_unique<dui::test::TestWindow>(
            QStringLiteral("<Window size=\"200,300\"><VerticalLayout name=\"root\"/></Window>"));
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("selector")));
        item = dynamic_cast<CDeviceOptionUI*>(
            dui::CDialogBuilder().Create(QStringLiteral("XML/CustomControlXML/DeviceOption.xml"),
                                         {}, window.get(), &window->GetPaintManager()));
        ASSERT_NE(item, nullptr);
        window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(item);
        auto owned = std::make_unique<FakeDevice>();
        device = owned.get();
        item->SetDevice(nullptr, std::move(owned), &host);
    }

    void Fire(unsigned id) {
        dui::TEventUI event;
        event.Type = dui::UIEVENT_TIMER;
        event.pSender = item;
        event.wParam = id;
        item->DoEvent(event);
    }
    bool Armed(unsigned id) { return window->GetPaintManager().HasTimer(item, id); }
    template <typename Condition>
    static bool WaitFor(Condition condition) {
        return QTest::qWaitFor(condition, 5000);
    }
    dui::COptionUI* Icon() {
        return dynamic_cast<dui::COptionUI*>(item->FindControl(QStringLiteral("device_select")));
    }

    std::unique_ptr<dui::test::TestWindow> window;
    CDeviceOptionUI* item = nullptr;
    FakeDevice* device = nullptr;
    FakeHost host;
};

TEST_F(DeviceOptionTest, KindsPickTheirIconSets) {
    const struct {
        int kind;
        int subKind;
        const char* stem;
        const char* name;
    } cases[] = {
        {1, 0, "kb_device", "kb_device_name_text"},
        {2, 5, "ms_device", "ms_device_name_text"},
        {3, 0, "hard_mp_device", "hard_mp_device_name_text"},
        {3, 1, "soft_mp_device", "soft_mp_device_name_text"},
        {7, 0, "hd_device", "hd_device_name_text"},
        {4, 0, "hd_device", "hd_device_name_text"},
        {5, 0, "hub_device", "hub_device_name_text"},
        {42, 0, "unknow_device", "unknow_device_name_text"},
    };
    for (const auto& c : cases) {
        item->SetKind(c.kind, c.subKind);
        EXPECT_EQ(Icon()->GetNormalImage(),
                  QStringLiteral("common/device_ico/%1_normal.png").arg(QLatin1String(c.stem)))
            << c.kind;
        // The tooltip is the family's name text in the current language.
        EXPECT_EQ(Icon()->GetToolTip(),
                  dui::CResourceManager::GetInstance().GetText(QLatin1String(c.name)))
            << c.kind;
    }
}

TEST_F(DeviceOptionTest, AClickOnTheNameSelectsTheItemAsAClickOnTheIconDoes) {
    window->ShowWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_FALSE(Icon()->IsSelected());
    QWidget* name = item->FindControl(QStringLiteral("device_select_name"));
    ASSERT_NE(name, nullptr);
    // Whatever widget the pointer finds over the name is what a user's click reaches.
    QWidget* top = window.get();
    const QPoint at = name->mapTo(top, name->rect().center());
    QWidget* target = top->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(top, at));
    EXPECT_TRUE(Icon()->IsSelected());
}

TEST_F(DeviceOptionTest, AMousePadOfAnUnknownSubKindKeepsThePreviousIcons) {
    item->SetKind(1, 0);
    item->SetKind(3, 2);
    EXPECT_EQ(Icon()->GetNormalImage(), QStringLiteral("common/device_ico/kb_device_normal.png"));
    EXPECT_EQ(item->GetKind(), 3);
    EXPECT_EQ(item->GetSubKind(), 2);
}

TEST_F(DeviceOptionTest, TheSynchroMarkSwitchesTheIconToItsSynchroPictures) {
    item->SetKind(1, 0);
    item->SetSynchroSelected(true);
    EXPECT_TRUE(item->IsSynchroSelected());
    EXPECT_EQ(Icon()->GetNormalImage(),
              QStringLiteral("common/device_ico/kb_device_synchro_normal.png"));
    item->SetSynchroSelected(false);
    EXPECT_EQ(Icon()->GetNormalImage(), QStringLiteral("common/device_ico/kb_device_normal.png"));
}

TEST_F(DeviceOptionTest, ThePageIndexIsKeptOnlyWhenItIsAnIndex) {
    item->SetPage(QStringLiteral("device_power_switch"), 2);
    item->SetPage(QStringLiteral("device_power_switch"), -1);
    EXPECT_EQ(item->GetPageIndex(), 2);
    item->BindTab(QStringLiteral("device_switch"), 4);
    EXPECT_EQ(item->GetBoundTabName(), QStringLiteral("device_switch"));
    EXPECT_EQ(item->GetBoundTabIndex(), 4);
}

TEST_F(DeviceOptionTest, AWiredDeviceConnectsThenRefreshesItsViewAndBattery) {
    Fire(CDeviceOptionUI::kTimerConnect);
    EXPECT_EQ(device->connected, 1);
    EXPECT_TRUE(host.reachable.empty());
    // The live view and battery timers it armed run on their own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return device->frames >= 3; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return device->powerQueries >= 1; }, 5000));
}

// While nothing shows the frames and the device takes none, the frame clock only looks for that
// to change; it goes back to the full rate as soon as frames are wanted again.
TEST_F(DeviceOptionTest, TheFrameClockSlowsDownWhileNoFrameIsWanted) {
    auto& manager = window->GetPaintManager();
    const struct {
        bool wireless;
        bool live;
        unsigned intervalMs;
    } cases[] = {{false, true, 50}, {true, true, 70}, {false, false, 250}, {true, false, 250}};
    for (const auto& c : cases) {
        device->wireless = c.wireless;
        device->live = c.live;
        Fire(CDeviceOptionUI::kTimerLiveView);
        EXPECT_EQ(manager.TimerInterval(item, CDeviceOptionUI::kTimerLiveView), c.intervalMs)
            << "wireless " << c.wireless << ", live " << c.live;
    }
    device->open = false;
    Fire(CDeviceOptionUI::kTimerLiveView);
    EXPECT_FALSE(Armed(CDeviceOptionUI::kTimerLiveView));
}

TEST_F(DeviceOptionTest, AReceiverWithoutItsDeviceReportsItUnreachableAndDoesNotConnect) {
    device->wireless = true;
    device->linked = false;
    Fire(CDeviceOptionUI::kTimerConnect);
    ASSERT_TRUE(WaitFor([&] { return !host.reachable.empty(); }));
    EXPECT_EQ(host.reachable[0], std::make_pair(1, 0));
    EXPECT_EQ(device->connected, 0);
    EXPECT_TRUE(Armed(CDeviceOptionUI::kTimerConnect));
}

TEST_F(DeviceOptionTest, ALinkedReceiverReportsItReachableThenConnects) {
    device->wireless = true;
    Fire(CDeviceOptionUI::kTimerConnect);
    ASSERT_TRUE(WaitFor([&] { return device->connected == 1; }));
    ASSERT_EQ(host.reachable.size(), 1u);
    EXPECT_EQ(host.reachable[0], std::make_pair(1, 1));
    EXPECT_TRUE(Armed(CDeviceOptionUI::kTimerLinkWatch));
}

TEST_F(DeviceOptionTest, TheLinkWatchReportsChangesOnly) {
    device->wireless = true;
    item->SetVisible(false);
    Fire(CDeviceOptionUI::kTimerLinkWatch);
    ASSERT_TRUE(WaitFor([&] { return host.reachable.size() == 1; }));
    EXPECT_EQ(host.reachable.back(), std::make_pair(1, 1));
    EXPECT_EQ(device->powerQueries, 1);

    item->SetVisible(true);
    Fire(CDeviceOptionUI::kTimerLinkWatch);
    ASSERT_TRUE(WaitFor([&] { return Armed(CDeviceOptionUI::kTimerLinkWatch); }));
    EXPECT_EQ(host.reachable.size(), 1u);

    device->linked = false;
    Fire(CDeviceOptionUI::kTimerLinkWatch);
    ASSERT_TRUE(WaitFor([&] { return host.reachable.size() == 2; }));
    EXPECT_EQ(host.reachable.back(), std::make_pair(1, 0));
}

// The timers' link queries wait for the device on the worker: the timer handler returns while
// the device is still silent, and the answer is acted on when it comes.
TEST_F(DeviceOptionTest, ASilentReceiverNeverHoldsUpTheUiThread) {
    device->wireless = true;
    device->Hold();
    for (unsigned timer : {CDeviceOptionUI::kTimerConnect, CDeviceOptionUI::kTimerLinkWatch}) {
        Fire(timer);
        EXPECT_TRUE(WaitFor([&] { return device->answering.load(); })) << timer;
        EXPECT_FALSE(Armed(CDeviceOptionUI::kTimerLinkWatch)) << timer;
        device->Release();
        ASSERT_TRUE(WaitFor([&] { return Armed(CDeviceOptionUI::kTimerLinkWatch); })) << timer;
        device->Hold();
    }
    EXPECT_EQ(device->connected, 1);
    device->Release();
}

// The channel closed (or moved) while a query was under way: its answer belongs to a connection
// that is gone and changes nothing.
TEST_F(DeviceOptionTest, AnswersArrivingAfterTheClockStoppedAreDropped) {
    device->wireless = true;
    device->Hold();
    Fire(CDeviceOptionUI::kTimerConnect);
    ASSERT_TRUE(WaitFor([&] { return device->answering.load(); }));
    item->StopDeviceClock();
    device->Release();
    ASSERT_TRUE(WaitFor([&] { return !device->answering.load(); }));
    QTest::qWait(50);
    EXPECT_EQ(device->connected, 0);
    EXPECT_TRUE(host.reachable.empty());
    EXPECT_FALSE(Armed(CDeviceOptionUI::kTimerLiveView));
    EXPECT_FALSE(Armed(CDeviceOptionUI::kTimerLinkWatch));
}

TEST_F(DeviceOptionTest, TheBatteryTimerRunsWhileOpenAndStopsWhenTheChannelCloses) {
    Fire(CDeviceOptionUI::kTimerBattery);
    ASSERT_TRUE(WaitFor([&] { return Armed(CDeviceOptionUI::kTimerBattery); }));
    EXPECT_EQ(device->powerQueries, 1);

    device->open = false;
    Fire(CDeviceOptionUI::kTimerBattery);
    ASSERT_TRUE(WaitFor([&] { return device->powerQueries == 2; }));
    QTest::qWait(50);
    EXPECT_FALSE(Armed(CDeviceOptionUI::kTimerBattery));
}

// After a switch to the receiver the product is asked until it answers linked, then the
// transfer starts and the page reconnects, all without the UI thread waiting.
TEST_F(DeviceOptionTest, ConnectingThroughTheReceiverAsksUntilLinked) {
    device->wireless = true;
    device->linked = false;
    item->ConnectThroughReceiver();
    ASSERT_TRUE(WaitFor([&] { return device->linkQueries >= 3; }));
    EXPECT_EQ(device->connected, 0);
    device->linked = true;
    ASSERT_TRUE(WaitFor([&] { return device->connected == 1; }));
    EXPECT_EQ(device->powerQueries, 1);
    EXPECT_EQ(device->transfers, 1);
    EXPECT_EQ(host.settingsClosed, 1);
    EXPECT_TRUE(Armed(CDeviceOptionUI::kTimerLinkWatch));
}

TEST_F(DeviceOptionTest, DeferredTimersReachTheDevice) {
    Fire(1002);
    Fire(1004);
    EXPECT_EQ(device->deferred, (std::vector<unsigned>{1002, 1004}));
}

}  // namespace
