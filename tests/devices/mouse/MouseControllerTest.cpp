#include "devices/mouse/MouseController.h"

#include "SimMouseFixture.h"

namespace {

using namespace MouseTest;

const std::vector<uint8_t> kMouseEffectCodes = {0x00, 0x01, 0x02, 0x03};

class SimMouse : public testing::Test {
protected:
    void Open(SimPath path) {
        ASSERT_TRUE(mouse.Plug(path));
        const bool cable = path == SimPath::Cable;
        ASSERT_TRUE(channel.OpenPath(cable ? kMouseCable : kMouseReceiver,
                                     cable ? kLinkWired : kLinkReceiver));
    }
    std::vector<uint8_t> Config(size_t from, size_t count) const {
        const auto memory = mouse.Memory();
        return {memory.config.begin() + static_cast<long>(from),
                memory.config.begin() + static_cast<long>(from + count)};
    }

    SimPeripheralProduct mouse{SimPeripheral::MouseIdentity(), SimPeripheralMemory::Mouse()};
    CCommandChannel channel{VirtualHidBus::Instance()};
    MouseController controller{channel, kMouseEffectCodes};
};

TEST_F(SimMouse, FirstReadTakesScaleAndButtonsFromTheDevice) {
    Open(SimPath::Cable);
    ASSERT_EQ(controller.FirstRead(), kCommandSuccess);
    EXPECT_TRUE(controller.DpiRange().Coarse());
    EXPECT_EQ(controller.DpiRange().sliderMax, 64);
    // The simulated table swaps forward and back and leaves position 3 free.
    EXPECT_EQ(controller.Buttons().PositionOf(3), 5);
    EXPECT_EQ(controller.Buttons().PositionOf(4), 4);
    EXPECT_EQ(controller.Buttons().PositionOf(10), 11);
}

struct WireCase {
    const char* name;
    SimPath path;
    std::vector<int> lengths;  // payload bytes of each write packet
};

class StageChangeOnTheWire : public SimMouse, public testing::WithParamInterface<WireCase> {};

TEST_P(StageChangeOnTheWire, WritesTheWholeBlockToTheSlotThatWasRead) {
    Open(GetParam().path);
    mouse.EditMemory([](SimPeripheralMemory& memory) {
        memory.config[0] = 1;  // slot 1 is active
        memory.config[128 + 12] = 0;
    });
    ASSERT_EQ(controller.FirstRead(), kCommandSuccess);
    ASSERT_EQ(controller.ReadConfig(), kCommandSuccess);
    controller.AdoptDeviceSettings();
    ASSERT_TRUE(controller.SetStageEnabled(2, true));
    ASSERT_TRUE(controller.SetStageSlider(2, ResolutionToSlider(controller.DpiRange(), "5200")));
    ASSERT_TRUE(controller.SelectActiveStage(2));
    mouse.ClearRequests();

    ASSERT_EQ(controller.WriteConfig(), kCommandSuccess);

    const auto writes = WithCode(mouse, kWriteConfig);
    std::vector<int> lengths;
    int expectedOffset = 128;
    for (const auto& packet : writes) {
        lengths.push_back(packet[4]);
        EXPECT_EQ(OffsetOf(packet), expectedOffset);
        expectedOffset += packet[4];
    }
    EXPECT_EQ(lengths, GetParam().lengths);
    EXPECT_EQ(Config(128, 1), std::vector<uint8_t>{1});
    EXPECT_EQ(Config(128 + 12, 1), std::vector<uint8_t>{2});
    EXPECT_EQ(Config(128 + 14 + 18, 9), (std::vector<uint8_t>{1, 0, 49, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Config(12, 1), std::vector<uint8_t>{1}) << "slot 0 untouched";
}

INSTANTIATE_TEST_SUITE_P(Paths, StageChangeOnTheWire,
                         testing::Values(WireCase{"Cable", SimPath::Cable, {56, 15}},
                                         WireCase{"Receiver", SimPath::Receiver, {24, 24, 23}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SimMouse, ReceiverWithoutItsMouseSendsNothing) {
    Open(SimPath::Receiver);
    ASSERT_EQ(controller.ReadConfig(), kCommandSuccess);
    mouse.SetLinked(false);
    mouse.ClearRequests();
    EXPECT_EQ(controller.WriteConfig(), kCommandNotLinked);
    EXPECT_TRUE(WithCode(mouse, kWriteConfig).empty());
}

TEST_F(SimMouse, ClosedChannelReadChangesNothing) {
    const LightInfo before = controller.Light();
    EXPECT_EQ(controller.ReadConfig(), kCommandNoAnswer);
    EXPECT_FALSE(controller.ConfigRead());
    EXPECT_EQ(controller.Light(), before);
    EXPECT_EQ(controller.WriteConfig(), kCommandNoAnswer);
}

TEST_F(SimMouse, ReadTakesLightingAndActiveStageFromTheDevice) {
    Open(SimPath::Cable);
    ASSERT_EQ(controller.ReadConfig(), kCommandSuccess);
    EXPECT_EQ(controller.ActiveStage(), 1);
    EXPECT_EQ(controller.Light().SelectItem, 1);
    EXPECT_EQ(controller.Light().Speed, 2);
    EXPECT_EQ(controller.Light().Red, 0xFF);
}

TEST(MouseStages, TheActiveAndTheLastEnabledStageStayOn) {
    CCommandChannel channel{VirtualHidBus::Instance()};
    MouseController controller{channel, kMouseEffectCodes};
    controller.SetStages(std::vector<DpiStage>(5, DpiStage{1, 0, 10, 10}));
    controller.SetActiveStage(0);
    EXPECT_FALSE(controller.SetStageEnabled(0, false));
    for (size_t stage = 1; stage < 5; ++stage) {
        EXPECT_TRUE(controller.SetStageEnabled(stage, false));
    }
    EXPECT_FALSE(controller.SelectActiveStage(3)) << "a stage that is off";
    EXPECT_FALSE(controller.SetStageEnabled(5, true));
    EXPECT_TRUE(controller.SetStageEnabled(3, true));
    EXPECT_TRUE(controller.SelectActiveStage(3));
    EXPECT_TRUE(controller.SetStageEnabled(0, false));
    EXPECT_FALSE(controller.SetStageEnabled(3, false));
    controller.SelectReportRate(7);
    EXPECT_EQ(controller.ReportRate(), 0);
}

TEST_F(SimMouse, KeyUploadNeedsTheTableReadAndRenumbersMacros) {
    Open(SimPath::Cable);
    std::vector<KeyListEntry> buttons(MouseButtonMap::kButtonCount);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].assignment = buttons[i].defaultAssignment =
            MouseButtonMap::Buttons()[i].factoryCode;
    }
    buttons[1].assignment = {kFunctionMacroMode, 5, 1};    // library macro 5: device macro 0
    buttons[3].assignment = {kFunctionMacroRepeat, 2, 3};  // library macro 2: device macro 1
    buttons[4].assignment = {kFunctionMacroMode, 5, 2};    // macro 5 again
    buttons[6].assignment = {kFunctionMacroMode, 9, 0};    // beyond the library: default
    buttons[0].assignment = {kFunctionKeyboard, 0, 0x04};

    EXPECT_EQ(controller.UploadButtons(buttons, 8).result, kCommandNoAnswer);
    EXPECT_TRUE(WithCode(mouse, 0x09).empty());

    ASSERT_EQ(controller.FirstRead(), kCommandSuccess);
    const MouseKeyUploadResult upload = controller.UploadButtons(buttons, 8);
    ASSERT_EQ(upload.result, kCommandSuccess);
    EXPECT_EQ(upload.macroOrder, (std::vector<uint8_t>{5, 2}));
    const auto table = mouse.Memory().keyTable;
    const auto at = [&](size_t position) {
        return std::vector<uint8_t>(table.begin() + static_cast<long>(position * 3),
                                    table.begin() + static_cast<long>(position * 3 + 3));
    };
    EXPECT_EQ(at(0), (std::vector<uint8_t>{kFunctionKeyboard, 0, 0x04}));
    EXPECT_EQ(at(1), (std::vector<uint8_t>{kFunctionMacroMode, 0, 1}));
    EXPECT_EQ(at(5), (std::vector<uint8_t>{kFunctionMacroRepeat, 1, 3}));  // forward
    EXPECT_EQ(at(4), (std::vector<uint8_t>{kFunctionMacroMode, 0, 2}));    // back
    EXPECT_EQ(at(7), (std::vector<uint8_t>{0x13, 0x02, 0x00})) << "DPI down, back to its default";
    EXPECT_EQ(at(3), (std::vector<uint8_t>{0, 0, 0})) << "a position without a button";
}

}  // namespace

namespace {

constexpr uint8_t kWriteBlock56 = 0x17;

TEST_F(SimMouse, ShootTableGoesInFiftySixBytePiecesOnBothPaths) {
    std::vector<uint8_t> table(2920);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<uint8_t>(i * 7);
    }
    for (const SimPath path : {SimPath::Cable, SimPath::Receiver}) {
        mouse.Unplug(SimPath::Cable);
        mouse.Unplug(SimPath::Receiver);
        channel.SetOpen(false);
        channel.ClosePath(kLinkWired);
        channel.ClosePath(kLinkReceiver);
        Open(path);
        mouse.ClearRequests();
        ASSERT_EQ(controller.UploadShootTable(table), kCommandSuccess);
        const auto pieces = WithCode(mouse, kWriteBlock56);
        ASSERT_EQ(pieces.size(), 53u);
        EXPECT_EQ(OffsetOf(pieces.back()), 2912);
        EXPECT_EQ(pieces.back()[4], 8) << "the last piece holds the last 8 bytes";
        const auto memory = mouse.Memory();
        EXPECT_TRUE(std::equal(table.begin(), table.end(), memory.blockArea.begin()));
    }
    mouse.SetLinked(false);
    mouse.ClearRequests();
    EXPECT_EQ(controller.UploadShootTable(table), kCommandNotLinked);
    EXPECT_TRUE(WithCode(mouse, kWriteBlock56).empty());
}

}  // namespace
