#include <gtest/gtest.h>

#include <string>

#include "devices/mouse/MouseController.h"
#include "devices/mouse/MouseEvents.h"
#include "hid/VirtualHidBus.h"

namespace {

struct EventCase {
    const char* name;
    uint16_t value;
    bool viaReceiver;
    MouseEvent mouse;
    MouseEventKind pad;
};

class Events : public testing::TestWithParam<EventCase> {};

TEST_P(Events, DecodeAsTheDeviceMeansThem) {
    const EventCase& c = GetParam();
    EXPECT_EQ(DecodeMouseEvent(c.value, c.viaReceiver), c.mouse);
    EXPECT_EQ(DecodeMousePadEvent(c.value).kind, c.pad);
}

using K = MouseEventKind;
INSTANTIATE_TEST_SUITE_P(
    Cases, Events,
    testing::Values(
        EventCase{"Settings", 0x0401, true, {K::ReadSettingsAgain}, K::ReadSettingsAgain},
        EventCase{"Profile", 0x0402, false, {K::ReadSettingsAgain}, K::Ignored},
        EventCase{"RestartOnCable", 0x0403, false, {K::RestartEffect}, K::Ignored},
        EventCase{"RestartThroughReceiver", 0x0403, true, {K::Ignored}, K::Ignored},
        EventCase{"SlotZeroIsNoEvent", 0x1000, false, {K::Ignored}, K::Ignored},
        EventCase{"Slot", 0x10F3, false, {K::ActiveSlot, 3, 0}, K::Ignored},
        EventCase{"SlotAndStage", 0x1142, true, {K::ActiveSlotAndStage, 2, 4}, K::Ignored},
        EventCase{"OtherHighByte", 0x1201, false, {K::Ignored}, K::Ignored}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Events, AStageChosenOnTheMouseIsKeptForTheNextWrite) {
    CCommandChannel channel{VirtualHidBus::Instance()};
    MouseController controller{channel, {}};
    controller.SetActiveStage(0);
    controller.ApplyEvent(DecodeMouseEvent(0x1132, false));
    EXPECT_EQ(controller.DeviceSlot(), 2);
    EXPECT_EQ(controller.ActiveStage(), 3);
    EXPECT_EQ(controller.Mirror()[MouseConfig::kActiveStage], 3);
    controller.ApplyEvent(DecodeMouseEvent(0x1171, false));  // no stage 7: slot only
    EXPECT_EQ(controller.DeviceSlot(), 1);
    EXPECT_EQ(controller.ActiveStage(), 3);
}

}  // namespace
