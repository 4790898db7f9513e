#include "sim/SimKeyboardProduct.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "hid/CHidDevice.h"
#include "hid/VirtualHidBus.h"
#include "protocol/CCommandChannel.h"
#include "sim/SimKeyboardIdentity.h"
#include "sim/SimulatedProducts.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
constexpr const char* kReceiverPath = "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04";
constexpr const char* kCableEvents = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col03";

class SimKeyboardTest : public ::testing::Test {
protected:
    void OpenCable() {
        ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
        ASSERT_TRUE(channel.OpenPath(kCablePath, kLinkWired));
    }
    void OpenReceiver() {
        ASSERT_TRUE(keyboard.Plug(SimPath::Receiver));
        ASSERT_TRUE(channel.OpenPath(kReceiverPath, kLinkReceiver));
    }

    SimKeyboardProduct keyboard;
    CCommandChannel channel{VirtualHidBus::Instance()};
};

TEST_F(SimKeyboardTest, PlugsTheCommandAndConsumerCollectionsOfInterfaceOne) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    EXPECT_FALSE(keyboard.Plug(SimPath::Cable));
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_TRUE(VirtualHidBus::Instance().EnumerateInterfaces(interfaces));
    bool command = false;
    bool consumer = false;
    for (const auto& info : interfaces) {
        command |= info.path == kCablePath && info.usagePage == 0xFF1C && info.usage == 0x92;
        consumer |= info.path == kCableEvents && info.usagePage == 0x000C && info.usage == 0x01;
    }
    EXPECT_TRUE(command);
    EXPECT_TRUE(consumer);
    CHidDevice device(VirtualHidBus::Instance());
    ASSERT_TRUE(device.Open(kCablePath, true, true, true, false));
    EXPECT_EQ(device.Attributes().productId, SimKeyboard::kWiredProductId);
    EXPECT_EQ(device.Caps().inputReportByteLength, 64);
    EXPECT_EQ(device.Caps().outputReportByteLength, 64);
    keyboard.Unplug(SimPath::Cable);
    EXPECT_FALSE(keyboard.IsPlugged(SimPath::Cable));
}

TEST_F(SimKeyboardTest, ChannelReadsAndWritesTheKeyboardOnBothPaths) {
    OpenCable();
    std::array<uint8_t, 34> info{};
    ASSERT_EQ(channel.ReadDeviceInfo(info), 1);
    EXPECT_EQ(info[5], SimKeyboardMemory::kKeySlots);
    ASSERT_EQ(channel.SetKeyTableSize(info[5] * 3), 1);
    std::array<uint8_t, 512> table{};
    ASSERT_EQ(channel.ReadKeyTable(table), 1);
    EXPECT_EQ(table[2], 0x29);  // the first slot holds Escape

    OpenReceiver();
    std::vector<uint8_t> record(34, 0);
    record[2] = 3;
    ASSERT_EQ(channel.BeginTransfer(), 1);
    ASSERT_EQ(channel.WriteConfig(record, 33), 1);
    ASSERT_EQ(channel.EndTransfer(), 1);
    std::vector<uint8_t> back(34);
    ASSERT_EQ(channel.ReadConfig(back, 33), 1);
    EXPECT_EQ(back, record);
    EXPECT_EQ(keyboard.Memory().config[33 + 2], 3);
    std::array<uint8_t, 6> status{};
    keyboard.SetBattery(42);
    ASSERT_EQ(channel.ReadShort(status, 0), 1);
    EXPECT_EQ(status[0], 42);
    EXPECT_EQ(channel.EnterHostLighting(), 1);
    EXPECT_TRUE(keyboard.HostLighting());
}

TEST_F(SimKeyboardTest, RejectedRequestsBecomeResultCodes) {
    OpenCable();
    std::vector<uint8_t> tooFar(10);
    EXPECT_EQ(channel.ReadConfig(tooFar, 250), kCommandRefused);
    CommandPacket::Bytes answer{};
    EXPECT_EQ(channel.SendCommand(0x44, {}, answer), kCommandRejected);
}

TEST_F(SimKeyboardTest, ReceiverAnswersNotLinkedUntilTheLinkIsBack) {
    OpenReceiver();
    EXPECT_TRUE(channel.QueryLink());
    keyboard.SetLinked(false);
    EXPECT_FALSE(channel.QueryLink());
    EXPECT_EQ(channel.BeginTransfer(), kCommandNotLinked);
    std::array<uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kCommandNotLinked);
    keyboard.SetLinked(true);
    EXPECT_TRUE(channel.QueryLink());
    EXPECT_EQ(channel.ReadDeviceInfo(info), 1);
}

TEST_F(SimKeyboardTest, InjectedFaultsMeetTheChannelsAnswerRules) {
    OpenCable();
    keyboard.MismatchFirst(SimPath::Cable, 1);
    EXPECT_EQ(channel.BeginTransfer(), 1);

    keyboard.DropAnswers(SimPath::Cable, 1);
    EXPECT_EQ(channel.BeginTransfer(), kCommandNoAnswer);
    EXPECT_EQ(channel.EnterHostLighting(), 1);

    // An answer later than the timeout misses its request; the next one skips it.
    keyboard.DelayAnswers(SimPath::Cable, 1, 1200ms);
    std::array<uint8_t, 6> status{};
    EXPECT_EQ(channel.ReadShort(status, 0), kCommandNoAnswer);
    EXPECT_EQ(channel.BeginTransfer(), 1);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(channel.EnterHostLighting(), 1);
}

TEST_F(SimKeyboardTest, ConsumerReportsCarryTheKeyboardsEvents) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    CHidDevice events(VirtualHidBus::Instance());
    ASSERT_TRUE(events.Open(kCableEvents, true, false, true, false));
    keyboard.PressKey(0x2A);
    keyboard.SwitchProfile(2);
    std::vector<uint16_t> values;
    for (int i = 0; i < 4; ++i) {
        std::array<uint8_t, 3> report{};
        size_t got = 0;
        ASSERT_EQ(events.Read(report.data(), report.size(), got, 1000), 1);
        ASSERT_TRUE(events.UnpackReport(report.data(), got, HidReportType::Input));
        const auto& items = events.DataItems(HidReportType::Input);
        ASSERT_FALSE(items.empty());
        ASSERT_TRUE(items[0].isButton);
        ASSERT_FALSE(items[0].usages.empty());
        values.push_back(items[0].usages[0]);
    }
    EXPECT_EQ(values, (std::vector<uint16_t>{0x052A, 0x062A, 0x0402, 0x1002}));
    EXPECT_EQ(keyboard.Memory().config[0], 2);
}

TEST_F(SimKeyboardTest, EventsGoThroughTheReceiverOnlyWhileLinked) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Receiver));
    CHidDevice events(VirtualHidBus::Instance());
    ASSERT_TRUE(events.Open("sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col03", true, false,
                            true, false));
    keyboard.SetLinked(false);
    keyboard.ChangeBrightness(1);
    std::array<uint8_t, 3> report{};
    size_t got = 0;
    EXPECT_EQ(events.Read(report.data(), report.size(), got, 50), 0);
    keyboard.SetLinked(true);
    keyboard.ChangeBrightness(2);
    ASSERT_EQ(events.Read(report.data(), report.size(), got, 1000), 1);
    EXPECT_EQ(report, (std::array<uint8_t, 3>{0x03, 0x01, 0x04}));
}

TEST_F(SimKeyboardTest, CommandsAndLightingFromTwoThreadsLoseNoCommandAnswer) {
    OpenReceiver();
    keyboard.SetLatency(SimPath::Receiver, 1ms);
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread lighting([&] {
        std::vector<uint8_t> frame(128 * 3, 0x20);
        while (!stop.load()) {
            channel.StreamLighting(frame);
            frames.fetch_add(1);
        }
    });
    // The stream is running before the commands start.
    while (keyboard.Memory().liveFrame[0] != 0x20) {
        std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> record(34);
        ASSERT_EQ(channel.ReadConfig(record, 0), 1) << "command " << i;
        EXPECT_EQ(record[22], 3);
        std::array<uint8_t, 6> status{};
        ASSERT_EQ(channel.ReadShort(status, 0), 1) << "command " << i;
        EXPECT_EQ(status[0], 85);
    }
    stop.store(true);
    lighting.join();
    EXPECT_GT(frames.load(), 0);
}

TEST_F(SimKeyboardTest, UnplugMidUploadFailsWithoutWaitingForTimeouts) {
    OpenReceiver();
    keyboard.SetLatency(SimPath::Receiver, 20ms);
    const auto start = std::chrono::steady_clock::now();
    auto upload = std::async(std::launch::async, [&] {
        std::array<uint8_t, 512> table{};
        return channel.WriteKeyTable(table, 0);
    });
    std::this_thread::sleep_for(50ms);
    keyboard.Unplug(SimPath::Receiver);
    const int result = upload.get();
    EXPECT_TRUE(result == kCommandNoAnswer || result == kCommandWriteFailed) << result;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    std::array<uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kCommandWriteFailed);
}

TEST(SimKeyboardStateTest, MemoryPersistsBetweenRunsThroughTheStateFile) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sim-product-" + std::to_string(::getpid()) + ".bin"))
                                 .string();
    std::filesystem::remove(path);
    {
        SimKeyboardProduct keyboard(path);
        ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
        CCommandChannel channel(VirtualHidBus::Instance());
        ASSERT_TRUE(channel.OpenPath(kCablePath, kLinkWired));
        const std::vector<uint8_t> macro = {0xAA, 0x55, 0x16, 0x00, 0x01, 0x00};
        ASSERT_EQ(channel.BeginTransfer(), 1);
        ASSERT_EQ(channel.WriteMacroData(macro), 1);
        ASSERT_EQ(channel.EndTransfer(), 1);
    }
    {
        SimKeyboardProduct keyboard(path);
        EXPECT_EQ(keyboard.Memory().macros[0], 0xAA);
        EXPECT_EQ(keyboard.Memory().macros[2], 0x16);
    }
    std::filesystem::remove(path);
}

// A program that is killed never gets to let its keyboard go: what it finished writing must be
// in the state file already.
TEST(SimKeyboardStateTest, FinishedWritesAreInTheStateFileWhileTheKeyboardIsStillThere) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sim-live-" + std::to_string(::getpid()) + ".bin"))
                                 .string();
    std::filesystem::remove(path);
    auto saved = [&path] {
        SimKeyboardMemory memory = SimKeyboardMemory::Factory();
        memory.RestoreFrom(path);
        return memory;
    };
    SimKeyboardProduct keyboard(path);
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    CCommandChannel channel(VirtualHidBus::Instance());
    ASSERT_TRUE(channel.OpenPath(kCablePath, kLinkWired));
    const std::vector<uint8_t> mode = {0x07};
    ASSERT_EQ(channel.WriteConfig(mode, 1), 1);
    EXPECT_EQ(saved().config[1], 0x07) << "a write outside a sequence is saved at once";

    const std::vector<uint8_t> macro = {0xAA, 0x55};
    ASSERT_EQ(channel.BeginTransfer(), 1);
    ASSERT_EQ(channel.WriteMacroData(macro), 1);
    EXPECT_NE(saved().macros[0], 0xAA) << "half a sequence is not saved";
    ASSERT_EQ(channel.EndTransfer(), 1);
    EXPECT_EQ(saved().macros[0], 0xAA);
    EXPECT_EQ(saved().config[1], 0x07);
    // Only the state file is left: no temporary file beside it.
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        files += entry.path().string().rfind(path, 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
    std::filesystem::remove(path);
}

TEST(SimulatedProductsTest, NamesWithStateFilesPlugOneKeyboard) {
    auto& products = SimulatedProducts::Instance();
    EXPECT_FALSE(products.Plug("trackball"));
    EXPECT_FALSE(products.Plug("keyboard-wired:"));
    ASSERT_TRUE(products.Plug("keyboard-wired"));
    EXPECT_FALSE(products.Plug("keyboard-both"));
    ASSERT_TRUE(products.Plug("keyboard-receiver"));
    ASSERT_NE(products.Keyboard(), nullptr);
    EXPECT_TRUE(products.Keyboard()->IsPlugged(SimPath::Cable));
    EXPECT_TRUE(products.Keyboard()->IsPlugged(SimPath::Receiver));
    products.Unplug("keyboard-wired");
    EXPECT_FALSE(products.Keyboard()->IsPlugged(SimPath::Cable));
    products.UnplugAll();
    EXPECT_EQ(products.Keyboard(), nullptr);
}

TEST(SimulatedProductsTest, OptionsSetUpTheKeyboardAndBadOnesAreRefused) {
    auto& products = SimulatedProducts::Instance();
    for (const char* bad :
         {"keyboard-wired,bogus", "keyboard-wired,latency=x", "keyboard-wired,no-answer=-1",
          "keyboard-wired,event=0402", "keyboard-wired,event=zz@5", "keyboard-wired,"}) {
        EXPECT_FALSE(SimulatedProducts::IsValidRequest(bad)) << bad;
        EXPECT_FALSE(products.Plug(bad)) << bad;
    }
    EXPECT_TRUE(SimulatedProducts::IsValidRequest("keyboard-both,latency=5:state.bin"));
    EXPECT_TRUE(SimulatedProducts::CanPlugTogether({"keyboard-wired", "keyboard-receiver"}));
    EXPECT_FALSE(SimulatedProducts::CanPlugTogether({"keyboard-receiver", "keyboard-both"}));
    EXPECT_EQ(products.Keyboard(), nullptr) << "checking plugs nothing";
    products.UnplugAll();
    ASSERT_TRUE(products.Plug("keyboard-both,unlinked,event=0402@30"));
    SimKeyboardProduct* keyboard = products.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->IsLinked());

    // Reported once, on the cable, although the name plugged two paths.
    CHidDevice events(VirtualHidBus::Instance());
    ASSERT_TRUE(events.Open(kCableEvents, true, false, true, false));
    std::array<uint8_t, 3> report{};
    size_t got = 0;
    ASSERT_EQ(events.Read(report.data(), report.size(), got, 1000), 1);
    EXPECT_EQ(report, (std::array<uint8_t, 3>{0x03, 0x02, 0x04}));
    EXPECT_EQ(events.Read(report.data(), report.size(), got, 100), 0);
    products.UnplugAll();
}

TEST(SimKeyboardTimerTest, PendingEventsDoNotHoldUpTheKeyboardGoingAway) {
    const auto start = std::chrono::steady_clock::now();
    {
        SimKeyboardProduct keyboard;
        ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
        keyboard.ScheduleEvent(0x0401, 10s);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(SimulatedProductsTest, ReplugAndUnplugOptionsPlugAndUnplugOnTime) {
    auto& products = SimulatedProducts::Instance();
    products.UnplugAll();
    for (const char* bad : {"keyboard-wired,replug=0", "keyboard-wired,unplug=x",
                            "mouse-wired,replug=-5", "keyboard-both,replug=5,unplug=5"}) {
        EXPECT_FALSE(SimulatedProducts::IsValidRequest(bad)) << bad;
        EXPECT_FALSE(products.Plug(bad)) << bad;
    }
    EXPECT_TRUE(SimulatedProducts::IsValidRequest("mousepad,replug=20"));
    EXPECT_TRUE(SimulatedProducts::IsValidRequest("keyboard-both,latency=1,replug=20:state.bin"));
    EXPECT_FALSE(SimulatedProducts::CanPlugTogether({"keyboard-wired,replug=5", "keyboard-both"}));

    const auto waitFor = [](auto condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        return condition();
    };
    ASSERT_TRUE(products.Plug("keyboard-receiver,unplug=30"));
    SimKeyboardProduct* keyboard = products.Keyboard();
    EXPECT_TRUE(keyboard->IsPlugged(SimPath::Receiver));
    EXPECT_TRUE(waitFor([&] { return !keyboard->IsPlugged(SimPath::Receiver); }));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(keyboard->IsPlugged(SimPath::Receiver)) << "unplug is once";

    // The cable comes and goes while its options stay; unplugging it by name ends that.
    ASSERT_TRUE(products.Plug("keyboard-wired,replug=15,latency=2"));
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(waitFor([&] { return !keyboard->IsPlugged(SimPath::Cable); }));
        ASSERT_TRUE(waitFor([&] { return keyboard->IsPlugged(SimPath::Cable); }));
    }
    products.Unplug("keyboard-wired");
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(keyboard->IsPlugged(SimPath::Cable));

    // UnplugAll ends every cycle at once, even one in a long wait.
    ASSERT_TRUE(products.Plug("keyboard-both,replug=60000"));
    const auto start = std::chrono::steady_clock::now();
    products.UnplugAll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(products.Keyboard(), nullptr);
}

TEST(SimulatedProductsTest, EveryOptionIsAcceptedAndNamedInTheHelpAndTheManualPage) {
    const std::string help = SimulatedProducts::kSpecHelp;
    std::ifstream file(MOSKERAL_SOURCE_DIR "/packaging/man/dravun-moskeral.1.scd");
    const std::string page((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(page.empty());
    for (const std::string& name : SimulatedProducts::OptionNames()) {
        const bool valued = name != "unlinked";
        const std::string value = name == "event" ? "0402@5" : "5";
        EXPECT_TRUE(SimulatedProducts::IsValidRequest("keyboard-both," + name +
                                                      (valued ? "=" + value : "")))
            << name;
        EXPECT_NE(help.find(name + (valued ? "=" : "")), std::string::npos) << name;
        EXPECT_NE(page.find("*" + name + (valued ? "=*" : "*")), std::string::npos) << name;
    }
}

}  // namespace
