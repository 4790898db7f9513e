#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "hid/CHidDevice.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimKeyboardIdentity.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A product that records the output reports written to it and stays plugged while in scope.
class RecordingProduct : public IVirtualHidProduct {
public:
    RecordingProduct(const std::string& name, uint16_t productId = SimKeyboard::kWiredProductId) {
        VirtualHidInterface iface;
        iface.name = name;
        iface.vendorId = SimKeyboard::kVendorId;
        iface.productId = productId;
        iface.versionNumber = 0x0107;
        iface.interfaceNumber = SimKeyboard::kControlInterface;
        const auto descriptor = SimKeyboard::ControlInterfaceDescriptor();
        iface.reportDescriptor.assign(descriptor.begin(), descriptor.end());
        handle = VirtualHidBus::Instance().Plug(iface, this);
    }
    ~RecordingProduct() override { Unplug(); }

    void Unplug() { VirtualHidBus::Instance().Unplug(handle); }

    void OnOutputReport(int, int collection, std::span<const uint8_t> report) override {
        std::lock_guard lock(mutex);
        outputs.push_back({collection, std::vector<uint8_t>(report.begin(), report.end())});
    }

    void Send(int collection, std::vector<uint8_t> report, std::chrono::milliseconds delay = 0ms) {
        VirtualHidBus::Instance().SendInputReport(handle, collection, report, delay);
    }

    std::vector<std::pair<int, std::vector<uint8_t>>> Outputs() {
        std::lock_guard lock(mutex);
        return outputs;
    }

    int handle = -1;

private:
    std::mutex mutex;
    std::vector<std::pair<int, std::vector<uint8_t>>> outputs;
};

const std::string kCommandPath = "sim/kb#vid_320f&pid_5055&mi_01&col04";
const std::string kConsumerPath = "sim/kb#vid_320f&pid_5055&mi_01&col03";

std::vector<uint8_t> CommandReport(uint8_t marker) {
    std::vector<uint8_t> report(SimKeyboard::kCommandReportBytes, 0);
    report[0] = SimKeyboard::kCommandReportId;
    report[1] = marker;
    return report;
}

std::vector<std::string> AllPaths(CHidDevice& device) {
    std::vector<std::string> paths;
    while (const std::string* path = device.NextPath()) {
        paths.push_back(*path);
    }
    return paths;
}

TEST(CHidDevice, NoDevicesEnumeratesToZeroPaths) {
    CHidDevice device(VirtualHidBus::Instance());
    ASSERT_TRUE(device.Enumerate());
    EXPECT_EQ(device.PathCount(), 0u);
    EXPECT_EQ(device.NextPath(), nullptr);
}

TEST(CHidDevice, ListsMoreThanEightPathsAndRestartsTheCursor) {
    RecordingProduct first("kb-a");
    RecordingProduct second("kb-b", SimKeyboard::kReceiverProductId);
    RecordingProduct third("kb-c");
    CHidDevice device(VirtualHidBus::Instance());
    ASSERT_TRUE(device.Enumerate());
    const std::vector<std::string> paths = AllPaths(device);
    ASSERT_EQ(paths.size(), 12u);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 12u);
    EXPECT_EQ(paths[0], "sim/kb-a#vid_320f&pid_5055&mi_01&col01");
    EXPECT_EQ(paths[7], "sim/kb-b#vid_320f&pid_5088&mi_01&col04");

    ASSERT_TRUE(device.Enumerate());
    EXPECT_EQ(AllPaths(device).size(), 12u);
    device.FreePaths();
    EXPECT_EQ(device.NextPath(), nullptr);
}

struct PathCase {
    const char* path;
    HidPathIds ids;
};

class DevicePathParsing : public testing::TestWithParam<PathCase> {};

TEST_P(DevicePathParsing, ReadsEachTag) {
    const HidPathIds ids = ParseDevicePath(GetParam().path);
    EXPECT_EQ(ids.vid, GetParam().ids.vid);
    EXPECT_EQ(ids.pid, GetParam().ids.pid);
    EXPECT_EQ(ids.interfaceNumber, GetParam().ids.interfaceNumber);
    EXPECT_EQ(ids.collection, GetParam().ids.collection);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevicePathParsing,
    testing::Values(PathCase{"/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", {0x320F, 0x5055, 1, 4}},
                    PathCase{"\\\\?\\HID#VID_320F&PID_5088&MI_01&COL03#8&2a&0&0002#{4d1e55b2}",
                             {0x320F, 0x5088, 1, 3}},
                    PathCase{"/dev/hidraw0#vid_046d&pid_c52b", {0x046D, 0xC52B, 0, 0}},
                    PathCase{"no tags at all", {0, 0, 0, 0}},
                    PathCase{"x#vid_1320f&pid_5055&mi_&col", {0x320F, 0x5055, 0, 0}}));

class OpenedDevice : public testing::Test {
protected:
    RecordingProduct product{"kb"};
    CHidDevice device{VirtualHidBus::Instance()};
};

TEST_F(OpenedDevice, OpenLearnsAttributesCapabilitiesAndTags) {
    ASSERT_TRUE(device.Open(kCommandPath, true, true, true, false));
    EXPECT_EQ(device.Attributes().vendorId, 0x320F);
    EXPECT_EQ(device.Attributes().productId, 0x5055);
    EXPECT_EQ(device.Attributes().versionNumber, 0x0107);
    EXPECT_EQ(device.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(device.Caps().usage, 0x92);
    EXPECT_EQ(device.Caps().inputReportByteLength, 64);
    EXPECT_EQ(device.Caps().outputReportByteLength, 64);
    EXPECT_EQ(device.InterfaceNumber(), 1u);
    EXPECT_EQ(device.CollectionNumber(), 4u);
    EXPECT_EQ(device.DevicePath(), kCommandPath);

    // Opening an open object closes it first.
    ASSERT_TRUE(device.Open(kConsumerPath, true, false, true, false));
    EXPECT_EQ(device.Caps().usagePage, 0x000C);
    EXPECT_EQ(device.CollectionNumber(), 3u);

    EXPECT_FALSE(device.Open("sim/kb#vid_320f&pid_5055&mi_01&col05", true, true, true, false));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Caps().usagePage, 0);
}

TEST_F(OpenedDevice, ReadTimesOutWithNothingPendingAndTheNextReadIsClean) {
    ASSERT_TRUE(device.Open(kCommandPath, true, true, true, false));
    uint8_t buffer[64];
    size_t got = 99;
    const auto start = Clock::now();
    EXPECT_EQ(device.Read(buffer, sizeof buffer, got, 50), 0);
    EXPECT_GE(Clock::now() - start, 50ms);
    EXPECT_EQ(got, 0u);

    product.Send(SimKeyboard::kCommandCollection, CommandReport(0x21));
    ASSERT_EQ(device.Read(buffer, sizeof buffer, got, 1000), 1);
    EXPECT_EQ(got, 64u);
    EXPECT_EQ(buffer[1], 0x21);
    EXPECT_EQ(device.Read(buffer, sizeof buffer, got, 0), 0);

    // A negative timeout waits for as long as it takes.
    product.Send(SimKeyboard::kCommandCollection, CommandReport(0x22), 30ms);
    ASSERT_EQ(device.Read(buffer, sizeof buffer, got, -1), 1);
    EXPECT_EQ(buffer[1], 0x22);
}

TEST_F(OpenedDevice, CloseFromAnotherThreadEndsAWaitingReadAtOnce) {
    ASSERT_TRUE(device.Open(kCommandPath, true, true, true, false));
    std::atomic<int> result{-1};
    std::atomic<bool> started{false};
    const auto start = Clock::now();
    std::thread reader([&] {
        uint8_t buffer[64];
        size_t got = 0;
        started = true;
        result = device.Read(buffer, sizeof buffer, got, 20000);
    });
    while (!started) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(30ms);
    device.Close();
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_LT(Clock::now() - start, 5s);
}

// A synchronisation thread unpacks the reports it reads while the UI thread may close and
// reopen the same interface; under ThreadSanitizer this shows any unguarded table.
TEST_F(OpenedDevice, UnpackingWhileAnotherThreadClosesAndReopensIsSafe) {
    ASSERT_TRUE(device.Open(kConsumerPath, true, false, true, false));
    std::atomic<bool> stop{false};
    std::atomic<int> unpacked{0};
    std::thread unpacker([&] {
        const uint8_t report[] = {0x03, 0x01, 0x04};
        while (!stop) {
            if (device.UnpackReport(report, sizeof report, HidReportType::Input)) {
                ++unpacked;
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        device.Close();
        ASSERT_TRUE(device.Open(kConsumerPath, true, false, true, false));
    }
    while (unpacked == 0) {
        std::this_thread::yield();
    }
    stop = true;
    unpacker.join();
    EXPECT_GT(unpacked, 0);
}

TEST_F(OpenedDevice, UnplugFailsAWaitingReadAndLaterOnes) {
    ASSERT_TRUE(device.Open(kCommandPath, true, true, true, false));
    std::atomic<int> result{-1};
    const auto start = Clock::now();
    std::thread reader([&] {
        uint8_t buffer[64];
        size_t got = 0;
        result = device.Read(buffer, sizeof buffer, got, 20000);
    });
    std::this_thread::sleep_for(30ms);
    product.Unplug();
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_LT(Clock::now() - start, 5s);

    size_t written = 0;
    EXPECT_EQ(device.Write(CommandReport(1).data(), 64, written, 100), 0);
    EXPECT_FALSE(device.Open(kCommandPath, true, true, true, false));
}

TEST_F(OpenedDevice, InputReportsReachOnlyTheirCollectionAfterTheirDelay) {
    CHidDevice consumer(VirtualHidBus::Instance());
    ASSERT_TRUE(device.Open(kCommandPath, true, true, true, false));
    ASSERT_TRUE(consumer.Open(kConsumerPath, true, false, true, false));

    product.Send(SimKeyboard::kConsumerCollection, {0x03, 0x02, 0x04});
    product.Send(SimKeyboard::kCommandCollection, CommandReport(0x42), 150ms);

    uint8_t buffer[64];
    size_t got = 0;
    ASSERT_EQ(consumer.Read(buffer, sizeof buffer, got, 1000), 1);
    EXPECT_EQ(got, 3u);
    ASSERT_TRUE(consumer.UnpackReport(buffer, got, HidReportType::Input));
    EXPECT_EQ(consumer.DataItems(HidReportType::Input).front().usages.front(), 0x0402);
    EXPECT_EQ(consumer.Read(buffer, sizeof buffer, got, 0), 0);

    EXPECT_EQ(device.Read(buffer, sizeof buffer, got, 20), 0);  // not delivered yet
    ASSERT_EQ(device.Read(buffer, sizeof buffer, got, 2000), 1);
    EXPECT_EQ(buffer[0], SimKeyboard::kCommandReportId);
    EXPECT_EQ(buffer[1], 0x42);
}

TEST_F(OpenedDevice, WritesReachTheProductWithTheirCollection) {
    ASSERT_TRUE(device.Open(kCommandPath, true, true, true, false));
    size_t written = 0;
    const std::vector<uint8_t> packet = CommandReport(0x99);
    ASSERT_EQ(device.Write(packet.data(), packet.size(), written, 100), 1);
    EXPECT_EQ(written, 64u);

    std::vector<uint8_t> wrongId = packet;
    wrongId[0] = 0x05;
    EXPECT_EQ(device.Write(wrongId.data(), wrongId.size(), written, 100), 0);

    CHidDevice readOnly(VirtualHidBus::Instance());
    ASSERT_TRUE(readOnly.Open(kCommandPath, true, false, true, false));
    EXPECT_EQ(readOnly.Write(packet.data(), packet.size(), written, 100), 0);

    const auto outputs = product.Outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].first, SimKeyboard::kCommandCollection);
    EXPECT_EQ(outputs[0].second, packet);
}

TEST(VirtualHidBus, RefusesATakenNameAndABadDescriptor) {
    RecordingProduct product("taken");
    ASSERT_GT(product.handle, 0);
    RecordingProduct same("taken");
    EXPECT_EQ(same.handle, -1);

    VirtualHidInterface broken;
    broken.name = "broken";
    broken.reportDescriptor = {0xA1, 0x01};
    EXPECT_EQ(VirtualHidBus::Instance().Plug(broken, &product), -1);
}

}  // namespace
