// Lighting output to the simulated keyboard: streamed frames, colour pages, host lighting and
// the battery query.

#include <chrono>

#include "SimKeyboardFixture.h"
#include "devices/keyboard/KeyboardCustomColours.h"
#include "devices/keyboard/KeyboardLightFrame.h"
#include "lighting/LightingModes.h"

namespace {

using namespace KeyboardTest;
using namespace std::chrono_literals;

constexpr uint8_t kReadPagedBlock = 0x0A;
constexpr uint8_t kStreamLighting = 0x12;
constexpr uint8_t kEnterHostLighting = 0x1C;

class KeyboardLightingOutputTest : public SimKeyboardFixture {
protected:
    void UseKeySlots(uint8_t slots) {
        keyboard.EditMemory([slots](SimKeyboardMemory& memory) {
            memory.deviceInfo[SimKeyboardMemory::kInfoKeySlots] = slots;
        });
    }
    void SetMode(int mode) {
        LightingState state = lighting.Lighting();
        state.mode = static_cast<uint8_t>(mode);
        state.brightness = 4;
        lighting.ApplyLighting(state);
    }
};

struct FrameCase {
    SimPath path;
    size_t packets;
};

class FramePacketTest : public KeyboardLightingOutputTest,
                        public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FramePacketTest, AFrameOfA110SlotKeyboardTakesItsPackets) {
    OpenPath(GetParam().path);
    UseKeySlots(110);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    SetMode(KeyboardMode::kHostColour);
    const size_t from = RequestCount();
    controller.PresentFrame();
    ASSERT_TRUE(controller.Streamer().WaitIdle(10s));
    const auto packets = SentSince(from, kStreamLighting);
    EXPECT_EQ(packets.size(), GetParam().packets);
    size_t bytes = 0;
    for (const auto& packet : packets) {
        EXPECT_EQ(packet[5] | (packet[6] << 8), bytes);
        bytes += packet[4];
    }
    EXPECT_EQ(bytes, 330u);
    EXPECT_EQ(controller.Streamer().Stats().sent, 1u);
}

INSTANTIATE_TEST_SUITE_P(Paths, FramePacketTest,
                         ::testing::Values(FrameCase{SimPath::Cable, 6},
                                           FrameCase{SimPath::Receiver, 14}));

TEST_F(KeyboardLightingOutputTest, OnlyTheHostDrivenModesStream) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    SetMode(1);
    controller.PresentFrame();
    EXPECT_FALSE(controller.Streamer().Running());
    EXPECT_EQ(controller.Streamer().Stats().submitted, 0u);
    SetMode(KeyboardMode::kAudio);
    controller.PresentFrame();
    ASSERT_TRUE(controller.Streamer().WaitIdle(10s));
    EXPECT_EQ(controller.Streamer().Stats().submitted, 1u);
}

TEST_F(KeyboardLightingOutputTest, StaleFramesAreDroppedAndTheLatestReachesTheKeyboard) {
    OpenPath(SimPath::Receiver);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    KeyboardFrameStreamer& streamer = controller.Streamer();
    const size_t length = controller.Maps().SlotCount() * 3;
    KeyboardFrameBytes frame{};
    for (int i = 1; i <= 5; ++i) {
        frame.fill(static_cast<uint8_t>(i));
        streamer.Submit(frame, length);
    }
    streamer.Start();
    ASSERT_TRUE(streamer.WaitIdle(10s));
    const auto stats = streamer.Stats();
    EXPECT_EQ(stats.submitted, 5u);
    EXPECT_EQ(stats.dropped, 4u);
    EXPECT_EQ(stats.sent, 1u);
    const SimKeyboardMemory memory = keyboard.Memory();
    EXPECT_EQ(memory.liveFrame[0], 5);
    EXPECT_EQ(memory.liveFrame[length - 1], 5);
    EXPECT_EQ(memory.liveFrame[length], 0);
}

TEST_F(KeyboardLightingOutputTest, AFailingFrameIsCountedAndStopCutsThePauseShort) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    KeyboardFrameStreamer& streamer = controller.Streamer();
    keyboard.Unplug(SimPath::Cable);
    streamer.Start();
    streamer.Submit(KeyboardFrameBytes{}, 30);
    ASSERT_TRUE(streamer.WaitIdle(10s));
    streamer.Submit(KeyboardFrameBytes{}, 30);
    streamer.Stop();
    const auto stats = streamer.Stats();
    EXPECT_EQ(stats.failed, 1u);
    EXPECT_EQ(stats.sent, 0u);
    EXPECT_EQ(stats.failed + stats.dropped, 2u);
}

TEST(KeyboardLightFrameTest, BytesGoAtThreeTimesTheLightIndexScaledByBrightness) {
    KeyboardFrame frame{};
    frame[0] = {200, 100, 50, 128};
    frame[1] = {255, 255, 255, 255};
    frame[2] = {9, 9, 9, 255};
    std::array<uint8_t, kKeyboardLightCount> leds{};
    leds.fill(255);
    leds[0] = 4;
    leds[1] = KeyboardLayout::kMaxLightIndex;
    leds[2] = 170;  // its blue byte would land beyond the frame
    const KeyboardFrameBytes bytes = BuildFrameBytes(frame, leds);
    EXPECT_EQ(bytes[12], 100);
    EXPECT_EQ(bytes[13], 50);
    EXPECT_EQ(bytes[14], 25);
    EXPECT_EQ(bytes[507], 254);
    EXPECT_EQ(bytes[509], 254);
    EXPECT_EQ(bytes[510], 0);
    EXPECT_EQ(bytes[511], 0);
    const KeyboardFrameBytes plain = BuildFrameBytes(frame, leds, FrameScaling::ColoursOnly);
    EXPECT_EQ(plain[12], 200);
    EXPECT_EQ(plain[509], 255);
}

TEST_F(KeyboardLightingOutputTest, CustomColoursComeFromTheKeyboardsPage) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    const uint8_t escapeLight = controller.Maps().LedOfPosition()[0];
    keyboard.EditMemory([&](SimKeyboardMemory& memory) {
        auto record = memory.Record(0);
        record[KeyboardLayout::kMode] = KeyboardMode::kCustomColours;
        record[KeyboardLayout::kCustomPage] = 2;
        uint8_t* colour = &memory.colourPages[2 * SimKeyboardMemory::kPageSize + 3 * escapeLight];
        colour[0] = 0x11;
        colour[1] = 0x22;
        colour[2] = 0x33;
    });
    controller.ReadSettings();
    const LightValue escape = lighting.CopyFrame()[0];
    EXPECT_EQ(escape.red, 0x11);
    EXPECT_EQ(escape.green, 0x22);
    EXPECT_EQ(escape.blue, 0x33);
    // Written back unchanged as the same page.
    const SimKeyboardMemory memory = keyboard.Memory();
    EXPECT_EQ(memory.colourPages[2 * SimKeyboardMemory::kPageSize + 3 * escapeLight], 0x11);

    std::vector<KeyColor> colours(kKeyboardLightCount, KeyColor{0x40, 0x80, 0xFF, 0});
    ASSERT_EQ(controller.LoadAndWriteCustomColours(colours), kCommandSuccess);
    const auto blue =
        keyboard.Memory().colourPages[2 * SimKeyboardMemory::kPageSize + 3 * escapeLight + 2];
    EXPECT_EQ(blue, 0xFF);  // the keyboard dims by its own brightness setting
}

TEST_F(KeyboardLightingOutputTest, PaintingAKeyTakesTheSingleColourInCustomModeOnly) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    LightingState state = lighting.Lighting();
    state.mode = 1;
    state.red = 0x5A;
    lighting.ApplyLighting(state);
    EXPECT_FALSE(controller.PaintCustomKey(0, true));
    state.mode = KeyboardMode::kCustomColours;
    state.customPage = 1;
    lighting.ApplyLighting(state);
    EXPECT_FALSE(controller.PaintCustomKey(kKeyboardLightCount, true));
    EXPECT_FALSE(controller.PaintCustomKey(-1, true));
    ASSERT_TRUE(controller.PaintCustomKey(0, false));
    EXPECT_EQ(lighting.CopyFrame()[0].red, 0x5A);
    const uint8_t escapeLight = controller.Maps().LedOfPosition()[0];
    const size_t byte = SimKeyboardMemory::kPageSize + 3 * escapeLight;
    EXPECT_EQ(keyboard.Memory().colourPages[byte], 0);
    ASSERT_TRUE(controller.PaintCustomKey(0, true));
    EXPECT_EQ(keyboard.Memory().colourPages[byte], 0x5A);
}

TEST_F(KeyboardLightingOutputTest, APageBeyondTheOffsetRangeIsNeverRequested) {
    OpenPath(SimPath::Cable);
    ASSERT_EQ(controller.ReadKeyTables(), kCommandSuccess);
    KeyboardFrame frame{};
    const size_t from = RequestCount();
    EXPECT_NE(KeyboardCustomColours::Read(channel, controller.Maps(), 128, frame), kCommandSuccess);
    EXPECT_NE(KeyboardCustomColours::Write(channel, controller.Maps(), -1, frame,
                                           FrameScaling::ColoursOnly),
              kCommandSuccess);
    EXPECT_EQ(RequestCount(), from);
    EXPECT_EQ(KeyboardCustomColours::Read(channel, controller.Maps(), 3, frame), kCommandSuccess);
    EXPECT_EQ(SentSince(from, kReadPagedBlock).size(), 7u);  // 384 bytes in 56-byte chunks
}

TEST_F(KeyboardLightingOutputTest, HostLightingIsEnteredOnTheCableOnly) {
    OpenPath(SimPath::Receiver);
    EXPECT_EQ(controller.SetHostLighting(true), kCommandSuccess);
    EXPECT_TRUE(SentSince(0, kEnterHostLighting).empty());
    EXPECT_TRUE(controller.IsLinked());
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    ASSERT_TRUE(channel.OpenPath(kCablePath, kLinkWired));
    EXPECT_FALSE(controller.IsLinked());
    EXPECT_EQ(controller.SetHostLighting(false), kCommandSuccess);
    EXPECT_FALSE(keyboard.HostLighting());
    EXPECT_EQ(controller.SetHostLighting(true), kCommandSuccess);
    EXPECT_TRUE(keyboard.HostLighting());
}

class PowerSink : public IKeyboardPowerSink {
public:
    void OnPowerStatus(const KeyboardStatusBlock& block) override {
        status = block;
        ++calls;
    }
    KeyboardStatusBlock status{};
    int calls = 0;
};

TEST_F(KeyboardLightingOutputTest, TheBatteryQueryReportsTheStatusBlockWithItsPath) {
    OpenPath(SimPath::Receiver);
    keyboard.SetBattery(57);
    keyboard.EditMemory([](SimKeyboardMemory& memory) { memory.status[4] = 2; });
    PowerSink sink;
    EXPECT_EQ(controller.QueryPower(true, sink), kCommandNoAnswer);
    EXPECT_EQ(sink.calls, 0);
    ASSERT_EQ(controller.QueryPower(false, sink), kCommandSuccess);
    EXPECT_EQ(sink.status[KeyboardLayout::kStatusBattery], 57);
    EXPECT_EQ(sink.status[KeyboardLayout::kStatusLink], 1);
    EXPECT_EQ(sink.status[KeyboardLayout::kStatusState], 2);
    keyboard.SetLinked(false);
    EXPECT_FALSE(controller.IsLinked());
    EXPECT_NE(controller.QueryPower(false, sink), kCommandSuccess);
    EXPECT_EQ(sink.calls, 1);
}

}  // namespace
