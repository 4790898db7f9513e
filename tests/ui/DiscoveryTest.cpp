#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <memory>
#include <vector>

#include "../hid/HidrawFixtureTree.h"
#include "DeviceTestSupport.h"
#include "hid/DefaultHidBackend.h"
#include "hid/DeviceGrabThread.h"
#include "hid/VirtualHidBus.h"
#include "platform/qt/WindowMessageQueue.h"
#include "sim/SimKeyboardIdentity.h"
#include "sim/SimPeripheralProduct.h"
#include "sim/SimulatedProducts.h"
#include "ui/DeviceConnector.h"
#include "ui/DeviceGrabSink.h"
#include "ui/IDeviceHost.h"

namespace {

constexpr int kWaitMs = 10000;
constexpr int kCableCommand = 0;
constexpr int kCableConsumer = 1;
constexpr int kReceiverCommand = 2;
constexpr int kReceiverConsumer = 3;

// Counts the synchronisation threads discovery asks for, per path.
class RecordingDevice : public COstrevanUSBDevice {
public:
    void StartSyncThread(int linkType) override { ++started[linkType]; }
    void StopSyncThread(int linkType) override { ++stopped[linkType]; }
    std::map<int, int> started;
    std::map<int, int> stopped;
};

// The main window's side as the handlers see it: devices set up as the window does, and
// selector items reduced to their shown and selected flags.
class FakeHost : public IDeviceHost {
public:
    struct Item {
        bool shown = false;
        bool selected = false;
        int clockStarts = 0;
        int clockStops = 0;
        int receiverConnects = 0;
    };

    COstrevanUSBDevice* CreateFamilyDevice(const UsbDeviceEntry& entry, int optionRow) override {
        createdRows.push_back(optionRow);
        const DeviceOptionEntry& option = DeviceOptionTable()[static_cast<size_t>(optionRow)];
        const DevicePageEntry& page = DevicePageTable()[static_cast<size_t>(optionRow)];
        auto device = std::make_unique<RecordingDevice>();
        device->SetPageXml(page.pageXml);
        device->SetKeyCount(page.keyCount);
        device->SetLightCount(page.lightCount);
        device->SetFamilyIndex(optionRow);
        device->SetHasPower(page.hasPower);
        device->SetFamilyName(option.familyName);
        device->SetIdentity(entry);
        device->SetFamilyType(option.familyType);
        device->SetLightName(page.lightName);
        device->InitDevicePage();
        items[device.get()] = Item{};
        devices.push_back(std::move(device));
        return devices.back().get();
    }
    std::vector<COstrevanUSBDevice*> Devices() const override {
        std::vector<COstrevanUSBDevice*> all;
        for (const auto& device : devices) {
            all.push_back(device.get());
        }
        return all;
    }
    bool HasSelectorItem(const COstrevanUSBDevice* device) const override {
        return items.count(device) != 0;
    }
    void ShowSelectorItem(COstrevanUSBDevice* device, bool visible, bool select) override {
        items[device].shown = visible;
        items[device].selected = select;
    }
    void HideSelectorItem(COstrevanUSBDevice* device) override {
        items[device].shown = false;
        items[device].selected = false;
    }
    int CountShownItems() const override {
        int shown = 0;
        for (const auto& [device, item] : items) {
            shown += item.shown ? 1 : 0;
        }
        return shown;
    }
    void StartDeviceClock(COstrevanUSBDevice* device) override { ++items[device].clockStarts; }
    void StopDeviceClock(COstrevanUSBDevice* device) override { ++items[device].clockStops; }
    void ConnectThroughReceiver(COstrevanUSBDevice* device) override {
        ++items[device].receiverConnects;
    }
    void SendReachable(int familyIndex, int reachable) override {
        reachableSent.emplace_back(familyIndex, reachable);
    }
    void CloseSettingsWindow() override {}
    void TellOpenFailure(const std::string& path, const std::string& /*problem*/) override {
        toldOpenFailures.push_back(path);
    }
    void RefreshDeviceDisplay() override { ++refreshes; }

    RecordingDevice* Keyboard() const { return devices.empty() ? nullptr : devices.front().get(); }
    Item& ItemOf(const COstrevanUSBDevice* device) { return items[device]; }

    std::vector<int> createdRows;
    std::vector<std::pair<int, int>> reachableSent;
    std::vector<std::string> toldOpenFailures;
    int refreshes = 0;

private:
    std::vector<std::unique_ptr<RecordingDevice>> devices;
    std::map<const COstrevanUSBDevice*, Item> items;
};

constexpr const char* kUnopenablePath = "sim/unplugged#vid_320f&pid_5055";

// Where the handlers look for what an interface that did not open is: the simulated products,
// and a node the user may not open, listed but never opening.
class UnopenableNodeBackend : public IHidBackend {
public:
    bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) override {
        HidInterfaceInfo node;
        node.path = kUnopenablePath;
        interfaces.push_back(node);
        return VirtualHidBus::Instance().EnumerateInterfaces(interfaces);
    }
    bool Owns(const std::string& path) const override {
        return VirtualHidBus::Instance().Owns(path);
    }
    std::unique_ptr<IHidConnection> Open(const std::string& /*path*/,
                                         const HidOpenFlags& /*flags*/) override {
        return nullptr;
    }
};

// The grab thread, the window's queue and the handlers, wired as the main window wires them.
class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override { SimulatedProducts::Instance().UnplugAll(); }

    void TearDown() override {
        queue.Shutdown();
        grab.Stop();
        for (COstrevanUSBDevice* device : host.Devices()) {
            device->Channel().ClosePath(kLinkWired);
            device->Channel().ClosePath(kLinkReceiver);
        }
        SimulatedProducts::Instance().UnplugAll();
    }

    LRESULT Handle(unsigned message, WPARAM wParam, LPARAM /*lParam*/) {
        if (message == kDeviceArrivedMessage) {
            connector.OnDeviceArrived(static_cast<int>(wParam));
        } else if (message == kDeviceLostMessage) {
            connector.OnDeviceLost(static_cast<int>(wParam));
        } else if (message == sink.ProductMessage()) {
            ++productMessages;
        }
        return 0;
    }

    bool Connected(int index) const { return list.Entry(index).connected != 0; }

    // Claims table row `row`'s entry for a path nothing can open, as a node the user may not
    // open would be claimed.
    int ClaimUnopenable(int row, const char* path = kUnopenablePath) {
        UsbDeviceEntry work = UsbDeviceTable()[static_cast<size_t>(row)];
        work.devicePath = path;
        return list.ClaimEntry(work);
    }

    template <typename Condition>
    bool WaitFor(Condition condition) {
        return QTest::qWaitFor(condition, kWaitMs);
    }

    // Plugs the products and waits until the handlers have taken every claimed entry.
    void PlugAndSettle(const char* name, std::vector<int> entries) {
        ASSERT_TRUE(SimulatedProducts::Instance().Plug(name));
        ASSERT_TRUE(WaitFor([&] {
            for (int index : entries) {
                if (!Connected(index)) {
                    return false;
                }
            }
            return true;
        }));
        // The last arrival was sent after the last claim; let its handler finish.
        const int scans = grab.CompletedScans();
        ASSERT_TRUE(WaitFor([&] { return grab.CompletedScans() > scans + 1; }));
    }

    QApplication& app = device_test::App();
    FakeHost host;
    DeviceList list;
    UnopenableNodeBackend presence;
    DeviceConnector connector{host, list, presence};
    WindowMessageQueue queue{[this](unsigned message, WPARAM wParam, LPARAM lParam) {
        return Handle(message, wParam, lParam);
    }};
    DeviceGrabSink sink{queue};
    DeviceGrabThread grab{list, sink, VirtualHidBus::Instance()};
    int productMessages = 0;
};

TEST_F(DiscoveryTest, CableArrivalCreatesTheKeyboardOnceAndOpensTheCable) {
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("keyboard-wired", {kCableCommand, kCableConsumer});

    EXPECT_FALSE(Connected(kReceiverCommand));
    EXPECT_FALSE(Connected(kReceiverConsumer));
    EXPECT_EQ(host.createdRows, std::vector<int>{kFamilyKeyboard});
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(DeviceList::SameEntry(keyboard->Identity(), UsbDeviceTable()[kCableCommand]));
    EXPECT_EQ(keyboard->FamilyIndex(), kFamilyKeyboard);
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_FALSE(keyboard->Channel().IsWireless());
    EXPECT_EQ(keyboard->Channel().ChunkSize(), CCommandChannel::kWiredChunkSize);
    EXPECT_TRUE(host.ItemOf(keyboard).shown);
    EXPECT_TRUE(host.ItemOf(keyboard).selected);
    EXPECT_EQ(host.ItemOf(keyboard).clockStarts, 1);
    EXPECT_TRUE(keyboard->NotifyChannel().Wired().IsOpen());
    EXPECT_EQ(keyboard->started[kLinkWired], 1);
    EXPECT_GE(host.refreshes, 2);
}

TEST_F(DiscoveryTest, ReceiverArrivalFindsTheKeyboardThroughItsPartner) {
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("keyboard-receiver", {kReceiverCommand, kReceiverConsumer});

    EXPECT_FALSE(Connected(kCableCommand));
    EXPECT_EQ(host.createdRows, std::vector<int>{kFamilyKeyboard});
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(DeviceList::SameEntry(keyboard->Identity(), UsbDeviceTable()[kCableCommand]));
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_TRUE(keyboard->Channel().IsWireless());
    EXPECT_EQ(keyboard->Channel().ChunkSize(), CCommandChannel::kReceiverChunkSize);
    EXPECT_TRUE(keyboard->Channel().Receiver().IsOpen());
    // Through the receiver the item waits for the link; the clock runs already.
    EXPECT_FALSE(host.ItemOf(keyboard).shown);
    EXPECT_EQ(host.ItemOf(keyboard).clockStarts, 1);
    EXPECT_TRUE(keyboard->NotifyChannel().Receiver().IsOpen());
    EXPECT_EQ(keyboard->started[kLinkReceiver], 1);
}

TEST_F(DiscoveryTest, CableSwitchesTheSameKeyboardOverAndBackWhenItLeaves) {
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("keyboard-receiver", {kReceiverCommand, kReceiverConsumer});
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);

    PlugAndSettle("keyboard-wired", {kCableCommand, kCableConsumer});
    EXPECT_EQ(host.createdRows.size(), 1u);
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_FALSE(keyboard->Channel().IsWireless());
    EXPECT_EQ(keyboard->Channel().ChunkSize(), CCommandChannel::kWiredChunkSize);
    EXPECT_TRUE(keyboard->Channel().Receiver().IsOpen());
    EXPECT_TRUE(keyboard->Channel().Wired().IsOpen());
    EXPECT_EQ(host.reachableSent, (std::vector<std::pair<int, int>>{{kFamilyKeyboard, 1}}));
    EXPECT_EQ(host.ItemOf(keyboard).clockStarts, 2);

    SimulatedProducts::Instance().Unplug("keyboard-wired");
    ASSERT_TRUE(WaitFor([&] { return !Connected(kCableCommand) && !Connected(kCableConsumer); }));
    ASSERT_TRUE(WaitFor([&] { return keyboard->Channel().IsWireless(); }));
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_EQ(keyboard->Channel().ChunkSize(), CCommandChannel::kReceiverChunkSize);
    EXPECT_FALSE(keyboard->Channel().Wired().IsOpen());
    EXPECT_EQ(host.ItemOf(keyboard).receiverConnects, 1);
    // Each switch dropped what the old path still had to answer.
    EXPECT_EQ(host.ItemOf(keyboard).clockStops, 2);
    EXPECT_TRUE(Connected(kReceiverCommand));
    EXPECT_EQ(host.createdRows.size(), 1u);
}

TEST_F(DiscoveryTest, AnInterfaceThatDoesNotOpenIsReleasedForTheNextScanAndToldOnce) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int index = ClaimUnopenable(kCableCommand);
        ASSERT_EQ(index, kCableCommand);
        connector.OnDeviceArrived(index);
        EXPECT_FALSE(Connected(kCableCommand)) << attempt;
        const int consumer = ClaimUnopenable(kCableConsumer);
        ASSERT_EQ(consumer, kCableConsumer);
        connector.OnDeviceArrived(consumer);
        EXPECT_FALSE(Connected(kCableConsumer)) << attempt;
    }
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->Channel().IsOpen());
    EXPECT_FALSE(host.ItemOf(keyboard).shown);
    // Nothing opened, so nothing new to show: the window is not brought up for it.
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_EQ(host.toldOpenFailures.size(), 1u);
}

TEST_F(DiscoveryTest, AnInterfaceGoneBeforeItOpenedIsReleasedWithoutAWord) {
    // Unplugged between the scan that claimed it and the handler.
    const int index = ClaimUnopenable(kCableCommand, "sim/keyboard-wired#vid_320f&pid_5055");
    connector.OnDeviceArrived(index);
    EXPECT_FALSE(Connected(kCableCommand));
    EXPECT_TRUE(host.toldOpenFailures.empty());
}

// The cable's interface does not open: the receiver, which still works, keeps carrying the
// product, and the cable's entry is claimed again on the next scan.
TEST_F(DiscoveryTest, AFailedSwitchToTheCableKeepsTheReceiver) {
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("keyboard-receiver", {kReceiverCommand, kReceiverConsumer});
    grab.Stop();
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);

    connector.OnDeviceArrived(ClaimUnopenable(kCableCommand));
    EXPECT_FALSE(Connected(kCableCommand));
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_TRUE(keyboard->Channel().IsWireless());
    EXPECT_EQ(keyboard->Channel().ChunkSize(), CCommandChannel::kReceiverChunkSize);
    EXPECT_TRUE(keyboard->Channel().Receiver().IsOpen());
    EXPECT_EQ(host.ItemOf(keyboard).clockStops, 0);
    EXPECT_EQ(host.toldOpenFailures.size(), 1u);
}

TEST_F(DiscoveryTest, ReceiverLeavingWhileTheCableCarriesOnlyFreesItsEntries) {
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("keyboard-both",
                  {kCableCommand, kCableConsumer, kReceiverCommand, kReceiverConsumer});
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    // Whichever path came first, the cable carries the product once both are there.
    ASSERT_TRUE(keyboard->Channel().IsOpen());
    ASSERT_FALSE(keyboard->Channel().IsWireless());

    SimulatedProducts::Instance().Unplug("keyboard-receiver");
    ASSERT_TRUE(
        WaitFor([&] { return !Connected(kReceiverCommand) && !Connected(kReceiverConsumer); }));
    ASSERT_TRUE(WaitFor([&] { return !keyboard->NotifyChannel().Receiver().IsOpen(); }));
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_FALSE(keyboard->Channel().IsWireless());
    EXPECT_TRUE(host.ItemOf(keyboard).shown);
    EXPECT_TRUE(Connected(kCableCommand));
    EXPECT_EQ(keyboard->stopped[kLinkReceiver], 1);
}

TEST_F(DiscoveryTest, UnplugAllHidesTheItemAndClosesTheChannel) {
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("keyboard-wired", {kCableCommand, kCableConsumer});
    RecordingDevice* keyboard = host.Keyboard();
    ASSERT_NE(keyboard, nullptr);

    SimulatedProducts::Instance().UnplugAll();
    ASSERT_TRUE(WaitFor([&] { return !host.ItemOf(keyboard).shown; }));
    ASSERT_TRUE(WaitFor([&] { return !keyboard->NotifyChannel().Wired().IsOpen(); }));
    EXPECT_FALSE(keyboard->Channel().IsOpen());
    EXPECT_FALSE(keyboard->Channel().Wired().IsOpen());
    EXPECT_FALSE(Connected(kCableCommand));
    EXPECT_FALSE(Connected(kCableConsumer));
    EXPECT_EQ(keyboard->stopped[kLinkWired], 1);
    EXPECT_EQ(host.ItemOf(keyboard).clockStops, 1);

    // Back again: the same object reopens.
    PlugAndSettle("keyboard-wired", {kCableCommand, kCableConsumer});
    EXPECT_EQ(host.createdRows.size(), 1u);
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_TRUE(host.ItemOf(keyboard).shown);
}

TEST_F(DiscoveryTest, ProductMessageOnceAfterTheFirstScanEvenWithoutDevices) {
    ASSERT_TRUE(grab.Start());
    ASSERT_TRUE(WaitFor([&] { return grab.CompletedScans() >= 3 && productMessages > 0; }));
    EXPECT_EQ(productMessages, 1);
    EXPECT_TRUE(host.createdRows.empty());
}

TEST_F(DiscoveryTest, StopReturnsWhileTheThreadWaitsOrScans) {
    ASSERT_TRUE(grab.Start());
    EXPECT_FALSE(grab.Start());
    ASSERT_TRUE(WaitFor([&] { return grab.CompletedScans() >= 1; }));
    grab.Stop();
    EXPECT_FALSE(grab.IsRunning());
    const int scans = grab.CompletedScans();
    QTest::qWait(2 * static_cast<int>(DeviceGrabThread::kPollInterval.count()));
    EXPECT_EQ(grab.CompletedScans(), scans);
}

TEST_F(DiscoveryTest, ShuttingTheQueueDownReleasesAnArrivalTheWindowNeverHandles) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    ASSERT_TRUE(grab.Start());
    // No events are processed here, so the first arrival's send blocks the thread.
    while (!Connected(kCableCommand) && !Connected(kCableConsumer)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    queue.Shutdown();
    grab.Stop();
    EXPECT_FALSE(grab.IsRunning());
    EXPECT_TRUE(host.createdRows.empty());
}

// The keyboard's cable interface as a hidraw node of a fixture tree, found by the same grab
// thread and handlers; the tree changes under an open handle as a sleep or replug leaves it.
class StaleHandleTest : public ::testing::Test {
protected:
    StaleHandleTest() {
        node.number = 3;
        node.vid = SimKeyboard::kVendorId;
        node.pid = SimKeyboard::kWiredProductId;
        node.interfaceNumber = 1;
        const auto descriptor = SimKeyboard::ControlInterfaceDescriptor();
        node.descriptor.assign(descriptor.begin(), descriptor.end());
        tree.AddNode(node);
    }
    void TearDown() override {
        queue.Shutdown();
        grab.Stop();
        for (COstrevanUSBDevice* device : host.Devices()) {
            device->Channel().ClosePath(kLinkWired);
            device->NotifyChannel().ClosePath(kLinkWired);
        }
    }
    LRESULT Handle(unsigned message, WPARAM wParam) {
        if (message == kDeviceArrivedMessage) {
            connector.OnDeviceArrived(static_cast<int>(wParam));
        } else if (message == kDeviceLostMessage) {
            connector.OnDeviceLost(static_cast<int>(wParam));
        }
        return 0;
    }
    // The cable's command interface open on node `number` through a current handle.
    bool OpenOnNode(int number) {
        RecordingDevice* keyboard = host.Keyboard();
        if (keyboard == nullptr || !keyboard->Channel().IsOpen()) {
            return false;
        }
        const CHidDevice& wired = keyboard->Channel().Wired();
        const std::string prefix = tree.DevRoot() + "/hidraw" + std::to_string(number) + "#";
        return wired.IsCurrent() && wired.DevicePath().rfind(prefix, 0) == 0 &&
               keyboard->NotifyChannel().Wired().IsCurrent();
    }

    QApplication& app = device_test::App();
    HidrawFixtureTree tree;
    ScopedHidRoots roots{tree};
    HidrawFixtureTree::Node node;
    FakeHost host;
    DeviceList list;
    DeviceConnector connector{host, list, DefaultHidBackend()};
    WindowMessageQueue queue{
        [this](unsigned message, WPARAM wParam, LPARAM) { return Handle(message, wParam); }};
    DeviceGrabSink sink{queue};
    DeviceGrabThread grab{list, sink, DefaultHidBackend()};
};

TEST_F(StaleHandleTest, AHandleWhoseNodeWentOrChangedIsClosedAndOpenedAfresh) {
    // The node comes back under its own number (which a probe of the path cannot tell from
    // the old one) or under another.
    for (const int newNumber : {3, 5}) {
        SCOPED_TRACE(newNumber);
        ASSERT_TRUE(grab.Start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return OpenOnNode(node.number); }, kWaitMs));
        const std::string oldPath = host.Keyboard()->Channel().Wired().DevicePath();

        // Asleep: nothing runs while the device is replugged.
        grab.Stop();
        tree.RemoveNode(node.number);
        node.number = newNumber;
        tree.AddNode(node);
        EXPECT_FALSE(host.Keyboard()->Channel().Wired().IsCurrent());
        EXPECT_EQ(DefaultHidBackend().Open(oldPath, {false, false, false, false}) != nullptr,
                  newNumber == 3);

        EXPECT_EQ(connector.CheckOpenInterfaces(), 2);  // command and consumer control
        EXPECT_FALSE(host.Keyboard()->Channel().IsOpen());
        EXPECT_FALSE(host.Keyboard()->NotifyChannel().Wired().IsOpen());
        EXPECT_EQ(connector.CheckOpenInterfaces(), 0);

        ASSERT_TRUE(grab.Start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return OpenOnNode(newNumber); }, kWaitMs));
        EXPECT_TRUE(host.ItemOf(host.Keyboard()).shown);
        EXPECT_EQ(host.createdRows.size(), 1u);
        grab.Stop();
    }
}

}  // namespace

namespace {

// The simulated mouse's rows join the table before the fixture copies it into its list.
struct KnownPeripherals {
    KnownPeripherals() {
        SimulatedProducts::Instance().Plug("mousepad");
        SimulatedProducts::Instance().UnplugAll();
    }
};

class MouseDiscoveryTest : private KnownPeripherals, public DiscoveryTest {
protected:
    // The list entry of the mouse's receiver for `role`, or -1.
    int ReceiverEntry(int role) const {
        for (int index = 0; index < DeviceList::Size(); ++index) {
            const UsbDeviceEntry& entry = list.Entry(index);
            // The built-in rows of the mouse carry no vendor and product; the simulated one's do.
            if (DeviceList::IsReachable(entry) && entry.deviceKind == kKindMouseReceiver &&
                entry.interfaceRole == role) {
                return index;
            }
        }
        return -1;
    }
};

TEST_F(MouseDiscoveryTest, MouseOnItsReceiverLinksAndUnlinksWithoutLosingTheReceiver) {
    const int command = ReceiverEntry(kRoleCommand);
    const int consumer = ReceiverEntry(kRoleConsumer);
    ASSERT_GE(command, 0);
    ASSERT_GE(consumer, 0);
    ASSERT_TRUE(grab.Start());
    PlugAndSettle("mouse-receiver,unlinked", {command, consumer});

    EXPECT_EQ(host.createdRows, std::vector<int>{kFamilyMouse});
    RecordingDevice* mouse = host.Keyboard();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->FamilyIndex(), kFamilyMouse);
    CCommandChannel& channel = mouse->Channel();
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_TRUE(channel.IsWireless());
    // The receiver is there, its mouse is not: the item waits for the link.
    EXPECT_FALSE(host.ItemOf(mouse).shown);
    EXPECT_FALSE(channel.QueryLink());

    SimPeripheralProduct* product = SimulatedProducts::Instance().Mouse();
    ASSERT_NE(product, nullptr);
    product->SetLinked(true);
    EXPECT_TRUE(channel.QueryLink());
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kCommandSuccess);

    // The mouse switched off: the receiver stays, and only the link says it is gone.
    product->SetLinked(false);
    EXPECT_FALSE(channel.QueryLink());
    const int scans = grab.CompletedScans();
    ASSERT_TRUE(WaitFor([&] { return grab.CompletedScans() > scans + 2; }));
    EXPECT_TRUE(Connected(command));
    EXPECT_TRUE(channel.IsOpen());

    product->SetLinked(true);
    EXPECT_TRUE(channel.QueryLink());

    // The receiver pulled out: its entries are freed and the channel closed.
    SimulatedProducts::Instance().Unplug("mouse-receiver");
    ASSERT_TRUE(WaitFor([&] { return !Connected(command) && !Connected(consumer); }));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(host.createdRows.size(), 1u) << "the device object outlives its product";
}

}  // namespace
