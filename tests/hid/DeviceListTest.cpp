#include <gtest/gtest.h>

#include "hid/DeviceList.h"

namespace {

UsbDeviceEntry Work(const UsbDeviceEntry& row, const std::string& path) {
    UsbDeviceEntry work;
    work.vid = row.vid;
    work.pid = row.pid;
    work.interfaceNumber = row.interfaceNumber;
    work.collection = row.collection;
    work.usagePage = row.usagePage;
    work.usage = row.usage;
    work.devicePath = path;
    return work;
}

TEST(DeviceListTest, ClaimTakesKindAndRoleFromTheTableAndFillsTheFirstFreeEntry) {
    DeviceList list;
    EXPECT_FALSE(list.AllEntriesConnected());
    UsbDeviceEntry work = Work(UsbDeviceTable()[2], "receiver-command");
    EXPECT_TRUE(list.PrematchPath(work));
    EXPECT_EQ(list.ClaimEntry(work), 2);
    EXPECT_EQ(work.deviceKind, kKindKeyboardReceiver);
    EXPECT_EQ(work.interfaceRole, kRoleCommand);
    EXPECT_EQ(list.Entry(2).connected, 1);
    EXPECT_EQ(list.Entry(2).devicePath, "receiver-command");

    // The only entry of that interface is taken now.
    UsbDeviceEntry again = Work(UsbDeviceTable()[2], "second");
    EXPECT_FALSE(list.PrematchPath(again));
    EXPECT_EQ(list.ClaimEntry(again), -1);

    EXPECT_TRUE(list.ReleaseEntry(2));
    EXPECT_FALSE(list.ReleaseEntry(2));
    EXPECT_EQ(list.Entry(2).devicePath, "");
    EXPECT_EQ(list.ClaimEntry(again), 2);
}

TEST(DeviceListTest, InterfacesOutsideTheTableAndUnreachableRowsAreNeverClaimed) {
    DeviceList list;
    UsbDeviceEntry wrongUsage = Work(UsbDeviceTable()[0], "p");
    wrongUsage.usage = 0x93;
    EXPECT_TRUE(list.PrematchPath(wrongUsage));
    EXPECT_EQ(list.ClaimEntry(wrongUsage), -1);

    // Rows 4-10 carry vendor and product 0; an interface without tags must not fill them.
    UsbDeviceEntry untagged = Work(UsbDeviceTable()[4], "untagged");
    EXPECT_FALSE(list.PrematchPath(untagged));
    EXPECT_EQ(list.ClaimEntry(untagged), -1);
}

TEST(DeviceListTest, OnlyUnreachableRowsFreeCountsAsReachablyConnected) {
    DeviceList list;
    for (int index = 0; index < 4; ++index) {
        UsbDeviceEntry work = Work(UsbDeviceTable()[static_cast<size_t>(index)], "p");
        ASSERT_EQ(list.ClaimEntry(work), index);
    }
    EXPECT_TRUE(list.AllReachableEntriesConnected());
    EXPECT_FALSE(list.AllEntriesConnected());
    list.ReleaseEntry(3);
    EXPECT_FALSE(list.AllReachableEntriesConnected());
}

TEST(DeviceListTest, PartnerConnectedNeedsTheConnectedPartnerPointingBack) {
    DeviceList list;
    EXPECT_FALSE(list.PartnerConnected(0));
    UsbDeviceEntry receiver = Work(UsbDeviceTable()[2], "r");
    ASSERT_EQ(list.ClaimEntry(receiver), 2);
    EXPECT_TRUE(list.PartnerConnected(0));
    EXPECT_FALSE(list.PartnerConnected(2));
    EXPECT_FALSE(list.PartnerConnected(8));  // no partner
    EXPECT_FALSE(list.PartnerConnected(-1));
    EXPECT_FALSE(list.PartnerConnected(DeviceList::Size()));
}

TEST(DeviceListTest, SameEntryComparesTheInterfaceNotItsState) {
    UsbDeviceEntry first = UsbDeviceTable()[0];
    UsbDeviceEntry second = first;
    second.connected = 1;
    second.devicePath = "elsewhere";
    second.hasPartner = 0;
    EXPECT_TRUE(DeviceList::SameEntry(first, second));
    second.usage = 1;
    EXPECT_FALSE(DeviceList::SameEntry(first, second));
    EXPECT_FALSE(DeviceList::SameEntry(UsbDeviceTable()[0], UsbDeviceTable()[1]));
}

}  // namespace
