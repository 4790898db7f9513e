#include <gtest/gtest.h>

#include <map>

#include "hid/UsbDeviceTables.h"
#include "hid/VirtualHidBus.h"
#include "protocol/CCommandChannel.h"
#include "sim/SimulatedProducts.h"

namespace {

// Device kind and role of every simulated interface the table claims, by path.
std::map<std::string, std::pair<uint16_t, uint16_t>> ClaimedInterfaces() {
    std::vector<HidInterfaceInfo> interfaces;
    VirtualHidBus::Instance().EnumerateInterfaces(interfaces);
    std::map<std::string, std::pair<uint16_t, uint16_t>> claimed;
    for (const auto& info : interfaces) {
        const int row =
            FindClaimingRow(info.attributes.vendorId, info.attributes.productId,
                            info.interfaceNumber, info.collection, info.usagePage, info.usage);
        if (row >= 0) {
            const UsbDeviceEntry& entry = UsbDeviceTable()[static_cast<size_t>(row)];
            claimed[info.path] = {entry.deviceKind, entry.interfaceRole};
        }
    }
    return claimed;
}

TEST(SimulatedPeripherals, PlugAsProductsTheTableKnowsBesideTheKeyboard) {
    auto& products = SimulatedProducts::Instance();
    EXPECT_TRUE(SimulatedProducts::IsValidRequest("mouse-receiver,unlinked"));
    EXPECT_FALSE(SimulatedProducts::IsValidRequest("mousepad,unlinked,unlinked"));
    EXPECT_TRUE(SimulatedProducts::CanPlugTogether({"keyboard-both", "mouse-both", "mousepad"}));
    EXPECT_FALSE(SimulatedProducts::CanPlugTogether({"mouse-wired", "mouse-both"}));
    EXPECT_FALSE(products.Plug("mouse-wired,latency=3"));
    EXPECT_FALSE(products.Plug("mouse-wired:state.bin"));
    ASSERT_TRUE(products.Plug("keyboard-wired"));
    ASSERT_TRUE(products.Plug("mouse-both"));
    ASSERT_TRUE(products.Plug("mousepad"));
    ASSERT_TRUE(products.Plug("headset"));
    EXPECT_FALSE(products.Plug("mouse-receiver")) << "plugged already";

    const auto claimed = ClaimedInterfaces();
    using Claim = std::pair<uint16_t, uint16_t>;
    EXPECT_EQ(claimed.at("sim/mouse-wired#vid_1209&pid_0007&mi_01&col04"),
              Claim(kKindMouse, kRoleCommand));
    EXPECT_EQ(claimed.at("sim/mouse-receiver#vid_1209&pid_0008&mi_01&col03"),
              Claim(kKindMouseReceiver, kRoleConsumer));
    EXPECT_EQ(claimed.at("sim/mousepad#vid_1209&pid_0009&mi_01&col04"),
              Claim(kKindMousePad, kRoleCommand));
    EXPECT_EQ(claimed.at("sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04"),
              Claim(kKindKeyboard, kRoleCommand));
    EXPECT_EQ(FindOptionRow(0x1209, 0x0009, kKindMousePad, kRoleCommand), kFamilyMousePad);
    // The headset's single collection carries no col tag.
    EXPECT_EQ(claimed.at("sim/headset#vid_1209&pid_000a&mi_03"), Claim(kKindHeadset, kRoleCommand));
    EXPECT_EQ(FindOptionRow(0x1209, 0x000A, kKindHeadset, kRoleCommand), kFamilyHeadset);
    products.UnplugAll();
}

TEST(SimulatedPeripherals, TheHeadsetAnswersCommandsAndKeepsItsLightReports) {
    auto& products = SimulatedProducts::Instance();
    ASSERT_TRUE(products.Plug("headset"));
    CCommandChannel channel{VirtualHidBus::Instance()};
    ASSERT_TRUE(channel.OpenPath("sim/headset#vid_1209&pid_000a&mi_03", kLinkWired));
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kCommandSuccess);
    std::array<uint8_t, SimPeripheral::kHeadsetLightReportBytes> report{0xFF, 0x22, 0xAA, 0, 7};
    size_t written = 0;
    ASSERT_EQ(channel.Wired().Write(report.data(), report.size(), written, 100), 1);
    const auto reports = products.Headset()->OutputReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::vector<uint8_t>(report.begin(), report.end()));
    products.UnplugAll();
}

TEST(SimulatedPeripherals, TheReceiverAnswersOnlyWhileItsMouseIsLinked) {
    auto& products = SimulatedProducts::Instance();
    ASSERT_TRUE(products.Plug("mouse-receiver,unlinked"));
    CCommandChannel channel{VirtualHidBus::Instance()};
    ASSERT_TRUE(
        channel.OpenPath("sim/mouse-receiver#vid_1209&pid_0008&mi_01&col04", kLinkReceiver));
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    EXPECT_FALSE(channel.QueryLink());
    EXPECT_NE(channel.ReadDeviceInfo(info), kCommandSuccess);

    products.Mouse()->SetLinked(true);
    EXPECT_TRUE(channel.QueryLink());
    EXPECT_EQ(channel.ReadDeviceInfo(info), kCommandSuccess);
    EXPECT_EQ(info[5], 16) << "the mouse's key positions";
    products.UnplugAll();
}

}  // namespace
