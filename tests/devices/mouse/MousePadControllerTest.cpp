#include "devices/mouse/MousePadController.h"

#include "SimMouseFixture.h"

namespace {

using namespace MouseTest;

const std::vector<uint8_t> kPadEffectCodes = {0x10, 0x11, 0x02, 0x13};

class SimPad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pad.Plug(SimPath::Cable));
        ASSERT_TRUE(channel.OpenPath(kPad, kLinkWired));
    }
    std::vector<uint8_t> Config(size_t from, size_t count) const {
        const auto memory = pad.Memory();
        return {memory.config.begin() + static_cast<long>(from),
                memory.config.begin() + static_cast<long>(from + count)};
    }

    SimPeripheralProduct pad{SimPeripheral::MousePadIdentity(), SimPeripheralMemory::MousePad()};
    CCommandChannel channel{VirtualHidBus::Instance()};
    MousePadController controller{channel, kPadEffectCodes};
};

TEST_F(SimPad, ReadsAtSlotTimes33AndWritesAtSlotTimes64) {
    pad.EditMemory([](SimPeripheralMemory& memory) {
        memory.config[0] = 1;
        memory.config[33 + 1] = 0x13;  // effect 3
        memory.config[33 + 3] = 0;     // speed 4
        memory.config[33 + 4] = 0x77;
    });
    ASSERT_EQ(controller.ReadConfig(), kCommandSuccess);
    const auto reads = WithCode(pad, kReadConfig);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(OffsetOf(reads.front()), 0);
    EXPECT_EQ(OffsetOf(reads.back()), 33);
    EXPECT_EQ(controller.DeviceSlot(), 1);
    EXPECT_EQ(controller.Light().SelectItem, 3);
    EXPECT_EQ(controller.Light().Speed, 4);

    ASSERT_EQ(controller.WriteConfig(controller.DeviceSlot()), kCommandSuccess);
    const auto writes = WithCode(pad, kWriteConfig);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(OffsetOf(writes[0]), 64);
    EXPECT_EQ(writes[0][4], 21);
    EXPECT_EQ(Config(64, 5), (std::vector<uint8_t>{1, 0x13, 0, 0, 0x77}));
}

TEST_F(SimPad, WriteSendsCodesAndInvertedSpeedAndPassesTheRestThrough) {
    ASSERT_EQ(controller.ReadConfig(), kCommandSuccess);
    const std::vector<uint8_t> before = Config(0, 21);
    LightInfo light;
    light.SelectItem = 10;  // beyond the coded effects: effect 0's code
    light.Speed = 1;
    light.Light = 2;
    light.Red = 9;
    controller.ApplyLight(light);

    ASSERT_EQ(controller.WriteConfig(0), kCommandSuccess);
    const std::vector<uint8_t> first = Config(0, 21);
    ASSERT_EQ(controller.WriteConfig(0), kCommandSuccess);
    EXPECT_EQ(Config(0, 21), first) << "a second write sends the same bytes";
    EXPECT_EQ(controller.Mirror()[1], 10) << "the mirror keeps the effect number";

    EXPECT_EQ(first[1], 0x10);
    EXPECT_EQ(first[2], 2);
    EXPECT_EQ(first[3], 3);
    EXPECT_EQ(first[6], 9);
    EXPECT_EQ(first[4], before[4]);
    EXPECT_EQ(std::vector<uint8_t>(first.begin() + 9, first.end()),
              std::vector<uint8_t>(before.begin() + 9, before.end()));
}

TEST_F(SimPad, NothingIsWrittenBeforeABlockWasRead) {
    controller.ApplyLight(LightInfo{});
    EXPECT_EQ(controller.WriteConfig(0), kCommandNoAnswer);
    EXPECT_TRUE(WithCode(pad, kWriteConfig).empty());
}

}  // namespace
