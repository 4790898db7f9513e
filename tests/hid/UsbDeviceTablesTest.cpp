#include <gtest/gtest.h>

#include "hid/UsbDeviceTables.h"

namespace {

TEST(UsbDeviceTable, PartnersPointBackAndRowsMatchTheirFamily) {
    const auto& table = UsbDeviceTable();
    for (size_t index = 0; index < table.size(); ++index) {
        const UsbDeviceEntry& row = table[index];
        EXPECT_EQ(row.connected, 0);
        EXPECT_TRUE(row.devicePath.empty());
        if (row.hasPartner) {
            const UsbDeviceEntry& partner = table.at(row.partnerIndex);
            EXPECT_EQ(partner.partnerIndex, index) << "row " << index;
            EXPECT_EQ(partner.interfaceRole, row.interfaceRole) << "row " << index;
        }
    }
    EXPECT_EQ(table[0].pid, 0x5055);
    EXPECT_EQ(table[3].pid, 0x5088);
    EXPECT_EQ(table[10].interfaceNumber, 3);
    EXPECT_EQ(table[10].collection, 0);
    EXPECT_EQ(table[10].usagePage, 0x000C);
}

struct ClaimCase {
    const char* name;
    uint16_t vid, pid, interfaceNumber, collection, usagePage, usage;
    int row;
};

class ClaimingRow : public testing::TestWithParam<ClaimCase> {};

TEST_P(ClaimingRow, IsTheFirstRowWithAllSixValues) {
    const ClaimCase& c = GetParam();
    EXPECT_EQ(FindClaimingRow(c.vid, c.pid, c.interfaceNumber, c.collection, c.usagePage, c.usage),
              c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimingRow,
    testing::Values(ClaimCase{"CableCommand", 0x320F, 0x5055, 1, 4, 0xFF1C, 0x92, 0},
                    ClaimCase{"CableConsumer", 0x320F, 0x5055, 1, 3, 0x000C, 0x01, 1},
                    ClaimCase{"ReceiverCommand", 0x320F, 0x5088, 1, 4, 0xFF1C, 0x92, 2},
                    ClaimCase{"ReceiverConsumer", 0x320F, 0x5088, 1, 3, 0x000C, 0x01, 3},
                    ClaimCase{"InterfaceZero", 0x320F, 0x5055, 0, 4, 0xFF1C, 0x92, -1},
                    ClaimCase{"WrongUsage", 0x320F, 0x5055, 1, 4, 0xFF1C, 0x93, -1},
                    ClaimCase{"NoCollectionTag", 0, 0, 3, 0, 0x000C, 0x01, 10},
                    ClaimCase{"NoCollectionTagOnMouseRowShape", 0, 0, 1, 0, 0xFF1C, 0x92, -1},
                    ClaimCase{"UntaggedPathOnMouseRow", 0, 0, 1, 4, 0xFF1C, 0x92, 4}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DeviceTables, LookupsFindTheFirstMatchingRowOrNone) {
    EXPECT_EQ(FindTableRow(kKindKeyboard, kRoleCommand, 0x320F, 0x5055), 0);
    EXPECT_EQ(FindTableRow(kKindKeyboardReceiver, kRoleConsumer, 0x320F, 0x5088), 3);
    EXPECT_EQ(FindTableRow(kKindMouse, kRoleCommand, 0, 0), 4);
    EXPECT_EQ(FindTableRow(kKindKeyboard, kRoleCommand, 0x320F, 0x5088), -1);

    EXPECT_EQ(FindOptionRow(0x320F, 0x5055, kKindKeyboard, kRoleCommand), kFamilyKeyboard);
    EXPECT_EQ(FindOptionRow(0, 0, kKindHeadset, kRoleCommand), kFamilyHeadset);
    // The receiver's kind has no option row: its device object is the cable's.
    EXPECT_EQ(FindOptionRow(0x320F, 0x5088, kKindKeyboardReceiver, kRoleCommand), -1);

    EXPECT_EQ(DevicePageTable()[kFamilyKeyboard].lightCount, 170);
    EXPECT_STREQ(DevicePageTable()[kFamilyHeadset].pageXml, "XML/DeviceXml/ri6533device.xml");
    EXPECT_EQ(DeviceOptionTable()[kFamilyMouse].familyType, 1);
    EXPECT_EQ(ComponentTable()[3].versionText, "V1002");
}

ComponentDevice Keyboard(ChannelPath channel, bool selected) {
    ComponentDevice device;
    device.vid = 0x320F;
    device.pid = 0x5055;
    device.deviceKind = kKindKeyboard;
    device.interfaceRole = kRoleCommand;
    device.channel = channel;
    device.wiredReleaseNumber = 0x0102;
    device.receiverReleaseNumber = 0x0201;
    device.selected = selected;
    return device;
}

TEST(ComponentList, ListsOnlyRowsWithAVersion) {
    EXPECT_TRUE(FillComponentList({}, 0).empty());

    const ComponentDevice wired[] = {Keyboard(ChannelPath::Wired, false)};
    auto list = FillComponentList(wired, 1002);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].modelCode, "QP72M30B");
    EXPECT_EQ(list[0].version, 0x0102);
    EXPECT_EQ(list[0].updatable, 1);
    EXPECT_EQ(list[1].modelCode, "ALL");
    EXPECT_EQ(list[1].version, 1002);

    const ComponentDevice receiverSelected[] = {Keyboard(ChannelPath::Receiver, true)};
    list = FillComponentList(receiverSelected, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].version, 0x0201);
    EXPECT_EQ(list[0].updatable, -1);

    const ComponentDevice notListed[] = {Keyboard(ChannelPath::Receiver, false),
                                         Keyboard(ChannelPath::Closed, true)};
    EXPECT_TRUE(FillComponentList(notListed, 0).empty());
}

}  // namespace
