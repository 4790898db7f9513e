// Decoding the keyboard's consumer-control events and what they do on the plain side.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "devices/keyboard/KeyboardEventRouter.h"
#include "devices/keyboard/KeyboardEvents.h"
#include "devices/keyboard/KeyboardKeyMaps.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "hid/VirtualHidBus.h"
#include "lighting/KeyboardLighting.h"
#include "lighting/TickSource.h"

namespace {

using Kind = KeyboardEventKind;

struct DecodeCase {
    uint16_t value;
    KeyboardEvent expected;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ValueDecodesToItsEvent) {
    KeyboardEvent expected = GetParam().expected;
    expected.value = GetParam().value;
    EXPECT_EQ(DecodeKeyboardEvent(GetParam().value), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeTest,
    ::testing::Values(
        DecodeCase{0x0401, {.kind = Kind::SettingsChanged}},
        DecodeCase{0x0402, {.kind = Kind::ProfileChanged}},
        DecodeCase{0x0404, {.kind = Kind::Counted}}, DecodeCase{0x0403, {.kind = Kind::Unknown}},
        DecodeCase{0x0500, {.kind = Kind::KeyPressed, .keyCode = 0x00}},
        DecodeCase{0x05FF, {.kind = Kind::KeyPressed, .keyCode = 0xFF}},
        DecodeCase{0x062A, {.kind = Kind::KeyReleased, .keyCode = 0x2A}},
        DecodeCase{0x1003, {.kind = Kind::ActiveProfile, .profile = 3}},
        DecodeCase{0x10F2, {.kind = Kind::ActiveProfile, .profile = 2}},
        DecodeCase{0x1153, {.kind = Kind::ProfileSetting, .profile = 3, .setting = 5}},
        DecodeCase{0x11FF, {.kind = Kind::ProfileSetting, .profile = 15, .setting = 15}},
        DecodeCase{0x1200, {.kind = Kind::Unknown}}, DecodeCase{0x0000, {.kind = Kind::Unknown}},
        DecodeCase{0xFFFF, {.kind = Kind::Unknown}}));

class RecordingSink : public IKeyboardEventSink {
public:
    void OnKeyboardEvent(int linkType, const KeyboardEvent& event) override {
        std::lock_guard lock(mutex);
        events.push_back({linkType, event});
    }
    std::vector<std::pair<int, KeyboardEvent>> Events() {
        std::lock_guard lock(mutex);
        return events;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int, KeyboardEvent>> events;
};

class RouterTest : public ::testing::Test {
protected:
    RouterTest() { router.SetSink(&sink); }

    CCommandChannel channel{VirtualHidBus::Instance()};
    KeyboardSettings settings;
    KeyboardKeyMaps maps;
    FakeTickSource ticks;
    KeyboardLighting lighting{ticks};
    KeyboardEventRouter router{channel, settings, maps, &lighting};
    RecordingSink sink;
};

TEST_F(RouterTest, AProfileChangeWaitsForTheNextReconnection) {
    channel.SetOpen(true);
    router.Handle(1, 0x0401);
    EXPECT_FALSE(router.ProfileChangePending());
    router.Handle(9, 0x0402);
    EXPECT_TRUE(router.ProfileChangePending());
    EXPECT_TRUE(router.TakeProfileChange());
    EXPECT_FALSE(router.TakeProfileChange());
    const auto events = sink.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, 9);
    EXPECT_EQ(events[1].second.kind, Kind::ProfileChanged);
    channel.SetOpen(false);
}

// Without the command channel nothing could be read back: no reconnection is asked for, no
// profile change remembered, no state taken.
TEST_F(RouterTest, SettingsAndProfileEventsChangeNothingWhileTheChannelIsClosed) {
    for (const uint16_t value : {0x0401, 0x0402, 0x1153}) {
        router.Handle(1, value);
    }
    EXPECT_FALSE(router.ProfileChangePending());
    EXPECT_EQ(settings.DeviceState().profile, 0);
    EXPECT_EQ(settings.Record()[KeyboardLayout::kOnDeviceSetting], 0);
    EXPECT_TRUE(sink.Events().empty());
    channel.SetOpen(true);
    router.Handle(1, 0x1153);
    EXPECT_EQ(settings.DeviceState().profile, 3);
    EXPECT_EQ(settings.Record()[KeyboardLayout::kOnDeviceSetting], 5);
    ASSERT_EQ(sink.Events().size(), 1u);
    channel.SetOpen(false);
}

TEST_F(RouterTest, TheCountedEventCountsToThreeAndUnknownValuesAreIgnored) {
    for (int i = 0; i < 4; ++i) {
        router.Handle(1, 0x0404);
    }
    EXPECT_EQ(router.CountedReports(), 1);
    router.Handle(1, 0x7777);
    EXPECT_EQ(sink.Events().size(), 4u);
}

TEST_F(RouterTest, KeyEventsLightTheKeyOfTheirSlotInTheReactiveModes) {
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> table{};
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> attributes{};
    info[KeyboardLayout::kInfoKeySlots] = 2;
    table = {0x20, 0x00, 0x3A, 0x20, 0x00, 0x29};  // slot 0: F1 (position 1), slot 1: escape
    maps.SetTables(info, table, attributes);
    LightingState state;
    state.mode = 7;
    state.brightness = 4;
    state.red = 0xFF;
    lighting.ApplyLighting(state);
    router.Handle(1, 0x0500);
    router.Handle(1, 0x0542);  // no key has slot 0x42
    ticks.AdvanceMs(1000);
    lighting.BeginPasses();
    for (int pass = 0; pass < 20; ++pass) {
        ticks.AdvanceMs(16);
        lighting.RunPass();
    }
    const KeyboardFrame frame = lighting.CopyFrame();
    EXPECT_GT(frame[1].brightness, 0);
    EXPECT_EQ(frame[0].brightness, 0);
    EXPECT_EQ(sink.Events().size(), 2u);
}

}  // namespace
