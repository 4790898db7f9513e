#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "HidrawFixtureTree.h"
#include "TestDescriptors.h"
#include "hid/CHidDevice.h"
#include "hid/DefaultHidBackend.h"
#include "hid/HidrawBackend.h"
#include "hid/UsbDeviceTables.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimKeyboardIdentity.h"
#include "sim/SimulatedProducts.h"

namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> Bytes(std::span<const uint8_t> span) {
    return {span.begin(), span.end()};
}

// The keyboard on its cable: interface 0 (boot keyboard) on hidraw2 and interface 1 (four
// collections) on hidraw3, both of USB device 1-4.
class KeyboardTree : public testing::Test {
protected:
    void SetUp() override {
        HidrawFixtureTree::Node boot;
        boot.number = 2;
        boot.vid = SimKeyboard::kVendorId;
        boot.pid = SimKeyboard::kWiredProductId;
        boot.interfaceNumber = 0;
        boot.releaseNumber = 0x0102;
        boot.usbDevice = "1-4";
        boot.descriptor = Bytes(SimKeyboard::KeyboardInterfaceDescriptor());
        tree.AddNode(boot);

        HidrawFixtureTree::Node control = boot;
        control.number = 3;
        control.interfaceNumber = 1;
        control.descriptor = Bytes(SimKeyboard::ControlInterfaceDescriptor());
        control.fifo = true;
        controlNode = tree.AddNode(control);
    }

    std::string Path(const std::string& tags) const { return controlNode + "#" + tags; }

    HidrawFixtureTree tree;
    std::string controlNode;
    HidrawBackend backend{tree.SysfsRoot(), tree.DevRoot()};
};

TEST_F(KeyboardTree, EachCollectionIsOnePathAndOnlyCollections3And4ClaimEntries) {
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_TRUE(backend.EnumerateInterfaces(interfaces));
    ASSERT_EQ(interfaces.size(), 5u);
    EXPECT_EQ(interfaces[0].path, tree.DevRoot() + "/hidraw2#vid_320f&pid_5055&mi_00");
    EXPECT_EQ(interfaces[1].path, Path("vid_320f&pid_5055&mi_01&col01"));
    EXPECT_EQ(interfaces[4].path, Path("vid_320f&pid_5055&mi_01&col04"));

    std::vector<int> claimed;
    for (const HidInterfaceInfo& info : interfaces) {
        EXPECT_TRUE(info.accessProblem.empty()) << info.accessProblem;
        const HidPathIds ids = ParseDevicePath(info.path);
        EXPECT_EQ(ids.interfaceNumber, info.interfaceNumber);
        EXPECT_EQ(ids.collection, info.collection);
        claimed.push_back(FindClaimingRow(ids.vid, ids.pid, ids.interfaceNumber, ids.collection,
                                          info.usagePage, info.usage));
    }
    EXPECT_EQ(claimed, (std::vector<int>{-1, -1, -1, 1, 0}));
}

TEST_F(KeyboardTree, OpenGivesTheCollectionsCapabilitiesAndTheDeviceRelease) {
    CHidDevice device(backend);
    ASSERT_TRUE(device.Open(Path("vid_320f&pid_5055&mi_01&col04"), true, true, true, false));
    EXPECT_EQ(device.Attributes().versionNumber, 0x0102);
    EXPECT_EQ(device.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(device.Caps().inputReportByteLength, 64);
    EXPECT_EQ(device.CollectionNumber(), 4u);

    EXPECT_FALSE(device.Open(Path("vid_320f&pid_5055&mi_01&col05"), true, false, true, false));
    EXPECT_FALSE(device.Open(Path("vid_320f&pid_5088&mi_01&col04"), true, false, true, false));
    EXPECT_FALSE(device.Open(Path("vid_320f&pid_5055&mi_01"), true, false, true, false));
}

TEST_F(KeyboardTree, ReadSkipsReportsOfOtherCollectionsAndTimesOutClean) {
    CHidDevice device(backend);
    ASSERT_TRUE(device.Open(Path("vid_320f&pid_5055&mi_01&col04"), true, false, true, false));
    const int feed = ::open(controlNode.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(feed, 0);

    uint8_t buffer[64];
    size_t got = 7;
    EXPECT_EQ(device.Read(buffer, sizeof buffer, got, 30), 0);
    EXPECT_EQ(got, 0u);

    std::vector<uint8_t> consumer(64, 0);
    consumer[0] = SimKeyboard::kConsumerReportId;
    std::vector<uint8_t> answer(64, 0);
    answer[0] = SimKeyboard::kCommandReportId;
    answer[1] = 0x5A;
    ASSERT_EQ(::write(feed, consumer.data(), consumer.size()), 64);
    ASSERT_EQ(::write(feed, answer.data(), answer.size()), 64);

    ASSERT_EQ(device.Read(buffer, sizeof buffer, got, 1000), 1);
    EXPECT_EQ(got, 64u);
    EXPECT_EQ(buffer[0], SimKeyboard::kCommandReportId);
    EXPECT_EQ(buffer[1], 0x5A);
    EXPECT_EQ(device.Read(buffer, sizeof buffer, got, 0), 0);
    ::close(feed);
}

TEST_F(KeyboardTree, CloseFromAnotherThreadEndsAReadWithoutTimeout) {
    CHidDevice device(backend);
    ASSERT_TRUE(device.Open(Path("vid_320f&pid_5055&mi_01&col03"), true, false, true, false));
    std::atomic<int> result{-1};
    const auto start = std::chrono::steady_clock::now();
    std::thread reader([&] {
        uint8_t buffer[8];
        size_t got = 0;
        result = device.Read(buffer, sizeof buffer, got, -1);
    });
    std::this_thread::sleep_for(30ms);
    device.Close();
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// Writes reach the node whole; a node that takes nothing more makes a write end at its timeout
// with nothing written, and Close from another thread ends one that waits without limit.
TEST_F(KeyboardTree, AWriteReachesTheNodeAndOneThatCannotGoOnIsBoundedAndAbortable) {
    CHidDevice device(backend);
    ASSERT_TRUE(device.Open(Path("vid_320f&pid_5055&mi_01&col04"), true, true, true, false));
    const int drain = ::open(controlNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(drain, 0);

    std::vector<uint8_t> report(64, 0);
    report[0] = SimKeyboard::kCommandReportId;
    report[1] = 0xA5;
    size_t written = 0;
    ASSERT_EQ(device.Write(report.data(), report.size(), written, 1000), 1);
    EXPECT_EQ(written, 64u);
    std::vector<uint8_t> arrived(64, 0);
    ASSERT_EQ(::read(drain, arrived.data(), arrived.size()), 64);
    EXPECT_EQ(arrived, report);

    // Fill the node until it takes no more.
    int accepted = 0;
    while (accepted < 100000 && device.Write(report.data(), report.size(), written, 0) == 1) {
        ++accepted;
    }
    ASSERT_LT(accepted, 100000);
    EXPECT_EQ(device.Write(report.data(), report.size(), written, 30), 0);
    EXPECT_EQ(written, 0u);

    std::atomic<int> result{-1};
    std::thread writer([&] {
        size_t none = 0;
        result = device.Write(report.data(), report.size(), none, -1);
    });
    std::this_thread::sleep_for(30ms);
    device.Close();
    writer.join();
    EXPECT_EQ(result, 0);
    ::close(drain);
}

TEST(HidrawBackend, EmptyTreeListsNothingAndManyNodesAllInNumberOrder) {
    HidrawFixtureTree tree;
    HidrawBackend backend(tree.SysfsRoot(), tree.DevRoot());
    CHidDevice device(backend);
    ASSERT_TRUE(device.Enumerate());
    EXPECT_EQ(device.PathCount(), 0u);

    for (int number = 0; number < 11; ++number) {
        HidrawFixtureTree::Node node;
        node.number = number;
        node.vid = 0x1234;
        node.pid = static_cast<uint16_t>(0x100 + number);
        node.descriptor = TestDescriptors::kBootKeyboard;
        tree.AddNode(node);
    }
    HidrawFixtureTree::Node broken;
    broken.number = 11;
    broken.descriptor = {0xA1, 0x01};  // never closed: skipped, not fatal
    tree.AddNode(broken);

    ASSERT_TRUE(device.Enumerate());
    ASSERT_EQ(device.PathCount(), 11u);
    for (int number = 0; number < 11; ++number) {
        const std::string* path = device.NextPath();
        ASSERT_NE(path, nullptr);
        char expected[64];
        std::snprintf(expected, sizeof expected, "/hidraw%d#vid_1234&pid_%04x", number,
                      0x100 + number);
        EXPECT_EQ(*path, tree.DevRoot() + expected);  // no interface on a non-USB parent
    }
}

TEST(HidrawBackend, ADeviceReplugOnTheSameNodeIsSeenAfresh) {
    HidrawFixtureTree tree;
    HidrawFixtureTree::Node node;
    node.number = 4;
    node.vid = SimKeyboard::kVendorId;
    node.pid = SimKeyboard::kWiredProductId;
    node.interfaceNumber = 1;
    node.descriptor = Bytes(SimKeyboard::ControlInterfaceDescriptor());
    tree.AddNode(node);
    HidrawBackend backend(tree.SysfsRoot(), tree.DevRoot());
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.Enumerate(paths));
    ASSERT_EQ(paths.size(), 4u);

    tree.RemoveNode(4);
    paths.clear();
    ASSERT_TRUE(backend.Enumerate(paths));
    EXPECT_TRUE(paths.empty());

    // The receiver arrives on the same node number, with a one-collection descriptor.
    node.pid = SimKeyboard::kReceiverProductId;
    node.usbDevice = "1-9";
    node.descriptor = TestDescriptors::kConsumerControl;
    tree.AddNode(node);
    ASSERT_TRUE(backend.Enumerate(paths));
    EXPECT_EQ(paths, std::vector<std::string>{tree.DevRoot() + "/hidraw4#vid_320f&pid_5088&mi_01"});
}

bool InotifyAvailable() {
    const int fd = ::inotify_init1(IN_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

void Touch(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
}

HidrawFixtureTree::Node ControlNode(int number) {
    HidrawFixtureTree::Node node;
    node.number = number;
    node.vid = SimKeyboard::kVendorId;
    node.pid = SimKeyboard::kWiredProductId;
    node.interfaceNumber = 1;
    node.descriptor = Bytes(SimKeyboard::ControlInterfaceDescriptor());
    return node;
}

TEST(HidrawBackend, TheChangeCountMovesWhenANodeComesGoesOrChangesOwnerOrMode) {
    if (!InotifyAvailable()) {
        GTEST_SKIP() << "inotify is not available here";
    }
    HidrawFixtureTree tree;
    HidrawBackend backend(tree.SysfsRoot(), tree.DevRoot());
    std::optional<uint64_t> count = backend.ChangeCount();
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(backend.ChangeCount(), count);

    // Other nodes of the device folder come, change and go all the time.
    const std::string other = tree.DevRoot() + "/ttyS7";
    Touch(other);
    ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
    ASSERT_EQ(::unlink(other.c_str()), 0);
    EXPECT_EQ(backend.ChangeCount(), count);

    const std::string node = tree.DevRoot() + "/hidraw4";
    const std::string moved = tree.DevRoot() + "/hidraw5";
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"made", [&] { tree.AddNode(ControlNode(4)); }},
        {"mode set", [&] { ASSERT_EQ(::chmod(node.c_str(), 0660), 0); }},
        {"owner set", [&] { ASSERT_EQ(::chown(node.c_str(), ::getuid(), ::getgid()), 0); }},
        {"renamed", [&] { ASSERT_EQ(::rename(node.c_str(), moved.c_str()), 0); }},
        {"removed", [&] { ASSERT_EQ(::unlink(moved.c_str()), 0); }},
    };
    // A waiter sleeps on the descriptors until one of the changes comes.
    const auto signalled = [&](int timeoutMs) {
        std::vector<pollfd> watched;
        for (const int descriptor : backend.ChangeDescriptors()) {
            watched.push_back({descriptor, POLLIN, 0});
        }
        return !watched.empty() && ::poll(watched.data(), watched.size(), timeoutMs) > 0;
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(signalled(0));
        change();
        EXPECT_TRUE(signalled(5000));
        const std::optional<uint64_t> after = backend.ChangeCount();
        ASSERT_TRUE(after.has_value());
        EXPECT_NE(after, count);
        count = after;
        EXPECT_EQ(backend.ChangeCount(), count);
    }

    // Listing, opening and reading, as the grab thread and the command channel do, are no
    // change.
    HidrawFixtureTree::Node fed = ControlNode(6);
    fed.fifo = true;
    tree.AddNode(fed);
    count = backend.ChangeCount();
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_TRUE(backend.EnumerateInterfaces(interfaces));
    ASSERT_FALSE(interfaces.empty());
    CHidDevice device(backend);
    ASSERT_TRUE(device.Open(interfaces.back().path, true, true, true, false));
    uint8_t buffer[64];
    size_t got = 0;
    device.Read(buffer, sizeof buffer, got, 0);
    device.Close();
    EXPECT_EQ(backend.ChangeCount(), count);
}

// A node that reads as ended (a plain file standing in for one) is ready at once for ever: a
// read gives no report at its timeout, or at once without one, instead of spinning on it.
TEST(HidrawBackend, ANodeAtItsEndGivesNoReportAndDoesNotHang) {
    HidrawFixtureTree tree;
    tree.AddNode(ControlNode(5));
    HidrawBackend backend(tree.SysfsRoot(), tree.DevRoot());
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_TRUE(backend.EnumerateInterfaces(interfaces));
    ASSERT_FALSE(interfaces.empty());
    CHidDevice device(backend);
    ASSERT_TRUE(device.Open(interfaces.back().path, true, false, true, false));
    for (const int timeoutMs : {0, 50, -1}) {
        uint8_t buffer[64];
        size_t got = 7;
        EXPECT_EQ(device.Read(buffer, sizeof buffer, got, timeoutMs), 0) << timeoutMs;
        EXPECT_EQ(got, 0u) << timeoutMs;
    }
}

TEST(HidrawBackend, OtherRootsAreAChangeAndARootThatCannotBeWatchedCannotTell) {
    if (!InotifyAvailable()) {
        GTEST_SKIP() << "inotify is not available here";
    }
    HidrawFixtureTree first;
    HidrawFixtureTree second;
    HidrawBackend backend;
    std::optional<uint64_t> count;
    {
        ScopedHidRoots roots(first);
        count = backend.ChangeCount();
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(backend.ChangeCount(), count);
    }
    {
        ScopedHidRoots roots(second);
        const std::optional<uint64_t> moved = backend.ChangeCount();
        ASSERT_TRUE(moved.has_value());
        EXPECT_NE(moved, count);
        count = moved;
        first.AddNode(ControlNode(1));  // no longer watched
        EXPECT_EQ(backend.ChangeCount(), count);

        // The folder goes: nothing can be told until it is back, and then it is a change.
        const std::filesystem::path dev = second.DevRoot();
        std::filesystem::remove_all(dev);
        EXPECT_EQ(backend.ChangeCount(), std::nullopt);
        EXPECT_EQ(backend.ChangeCount(), std::nullopt);
        std::filesystem::create_directory(dev);
        const std::optional<uint64_t> back = backend.ChangeCount();
        ASSERT_TRUE(back.has_value());
        EXPECT_NE(back, count);
    }
}

TEST(DefaultHidBackend, TheChangeCountMovesWithNodesAndSimulatedPlugs) {
    if (!InotifyAvailable()) {
        GTEST_SKIP() << "inotify is not available here";
    }
    HidrawFixtureTree tree;
    HidrawBackend hidraw(tree.SysfsRoot(), tree.DevRoot());
    CompositeHidBackend backend(VirtualHidBus::Instance(), hidraw);
    std::optional<uint64_t> count = backend.ChangeCount();
    ASSERT_TRUE(count.has_value());
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"plugged", [] { ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired")); }},
        {"node made", [&] { tree.AddNode(ControlNode(2)); }},
        {"unplugged", [] { SimulatedProducts::Instance().UnplugAll(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const std::optional<uint64_t> after = backend.ChangeCount();
        ASSERT_TRUE(after.has_value());
        EXPECT_NE(after, count);
        count = after;
        EXPECT_EQ(backend.ChangeCount(), count);
    }

    HidrawBackend unwatched(tree.SysfsRoot(), tree.DevRoot() + "/missing");
    EXPECT_EQ(CompositeHidBackend(VirtualHidBus::Instance(), unwatched).ChangeCount(),
              std::nullopt);
}

// Runs as an unprivileged user in a child process, since root may open any node.
TEST(HidrawBackendDeathTest, ANodeTheUserMayNotOpenIsNamedWithTheFix) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HidrawFixtureTree tree;
    HidrawFixtureTree::Node node;
    node.number = 5;
    node.vid = SimKeyboard::kVendorId;
    node.pid = SimKeyboard::kWiredProductId;
    node.interfaceNumber = 1;
    node.descriptor = Bytes(SimKeyboard::ControlInterfaceDescriptor());
    const std::string nodePath = tree.AddNode(node);
    ASSERT_EQ(::chmod(nodePath.c_str(), 0), 0);

    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
                std::exit(2);
            }
            HidrawBackend backend(tree.SysfsRoot(), tree.DevRoot());
            std::vector<HidInterfaceInfo> interfaces;
            backend.EnumerateInterfaces(interfaces);
            CHidDevice device(backend);
            const bool opened =
                !interfaces.empty() && device.Open(interfaces.back().path, true, true, true, false);
            for (const HidInterfaceInfo& info : interfaces) {
                std::fprintf(stderr, "[%s]\n", info.accessProblem.c_str());
            }
            std::exit(interfaces.size() == 4 && !opened ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "\\[.*hidraw5: Permission denied; install the udev rule "
        "packaging/70-dravun-moskeral.rules");
}

TEST(DefaultHidBackend, ListsHidrawNodesAndSimulatedProductsTogether) {
    HidrawFixtureTree tree;
    HidrawFixtureTree::Node node;
    node.number = 0;
    node.vid = 0x1234;
    node.pid = 0x5678;
    node.descriptor = TestDescriptors::kConsumerControl;
    tree.AddNode(node);
    ScopedHidRoots roots(tree);
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-both"));

    CHidDevice device;
    ASSERT_TRUE(device.Enumerate());
    EXPECT_EQ(device.PathCount(), 1u + 2 * 5);
    const std::string receiverCommand = "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04";
    EXPECT_TRUE(device.Open(receiverCommand, true, true, true, false));
    EXPECT_TRUE(
        device.Open(tree.DevRoot() + "/hidraw0#vid_1234&pid_5678", true, false, true, false));
    EXPECT_EQ(device.Caps().usagePage, 0x000C);

    SimulatedProducts::Instance().Unplug("keyboard-both");
    EXPECT_FALSE(device.Open(receiverCommand, true, true, true, false));
}

TEST(HidrawBackendDeathTest, TheRealRootsAbortATest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ::unsetenv("MOSKERAL_SYSFS_ROOT");
            ::unsetenv("MOSKERAL_DEV_ROOT");
            CHidDevice device;
            device.Enumerate();
        },
        "reached the real hidraw devices");
}

}  // namespace
