#include <gtest/gtest.h>

#include "TestDescriptors.h"
#include "hid/HidDataItems.h"
#include "hid/HidReportDescriptor.h"
#include "sim/SimKeyboardIdentity.h"

namespace {

HidDescriptorParse Parse(const std::vector<uint8_t>& bytes) {
    return ParseReportDescriptor(bytes);
}

TEST(HidReportDescriptor, BootKeyboardIsOneCollectionWithoutIds) {
    const HidDescriptorParse parsed = Parse(TestDescriptors::kBootKeyboard);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.collections.size(), 1u);
    const HidTopLevelCollection& keyboard = parsed.collections[0];
    EXPECT_EQ(keyboard.usagePage, 0x01);
    EXPECT_EQ(keyboard.usage, 0x06);
    EXPECT_TRUE(keyboard.reportIds.empty());
    EXPECT_EQ(keyboard.inputReportByteLength, 9);  // 8 data bytes and the 0 id byte
    EXPECT_EQ(keyboard.outputReportByteLength, 2);
    EXPECT_EQ(keyboard.featureReportByteLength, 0);

    ASSERT_EQ(keyboard.fields.size(), 5u);
    const HidReportField& keys = keyboard.fields[4];
    EXPECT_FALSE(keys.IsVariable());
    EXPECT_EQ(keys.usagePage, 0x07);
    EXPECT_EQ(keys.bitOffset, 16u);
    EXPECT_EQ(keys.reportCount, 6u);
    EXPECT_EQ(keys.usageMaximum, 0x65u);
    const HidReportField& leds = keyboard.fields[2];
    EXPECT_EQ(leds.type, HidReportType::Output);
    EXPECT_EQ(leds.usagePage, 0x08);
    EXPECT_EQ(leds.bitOffset, 0u);
}

TEST(HidReportDescriptor, ConsumerControlUsesItsReportId) {
    const HidDescriptorParse parsed = Parse(TestDescriptors::kConsumerControl);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.collections.size(), 1u);
    const HidTopLevelCollection& consumer = parsed.collections[0];
    EXPECT_EQ(consumer.usagePage, 0x0C);
    EXPECT_EQ(consumer.usage, 0x01);
    EXPECT_EQ(consumer.reportIds, std::vector<uint8_t>{2});
    EXPECT_EQ(consumer.inputReportByteLength, 5);
    EXPECT_EQ(consumer.fields[0].logicalMaximum, 0x23C);
}

TEST(HidReportDescriptor, VendorCollectionWithSeveralIdsPushPopAndLongItem) {
    const HidDescriptorParse parsed = Parse(TestDescriptors::kVendorCommand);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.collections.size(), 1u);
    const HidTopLevelCollection& vendor = parsed.collections[0];
    EXPECT_EQ(vendor.usagePage, 0xFF1C);
    EXPECT_EQ(vendor.usage, 0x92);
    EXPECT_EQ(vendor.reportIds, (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_EQ(vendor.inputReportByteLength, 64);
    EXPECT_EQ(vendor.outputReportByteLength, 64);
    EXPECT_EQ(vendor.featureReportByteLength, 8);

    ASSERT_EQ(vendor.fields.size(), 4u);
    const HidReportField& nested = vendor.fields[3];
    EXPECT_EQ(nested.reportId, 6);
    EXPECT_EQ(nested.linkCollection, 1);
    EXPECT_EQ(nested.logicalMinimum, -127);
    EXPECT_EQ(nested.physicalMaximum, 254);
    EXPECT_EQ(nested.usages, (std::vector<uint32_t>{0x11, 0x12}));
    EXPECT_EQ(vendor.fields[0].linkCollection, 0);
}

TEST(HidReportDescriptor, SimulatedKeyboardInterfaceHasFourCollections) {
    const auto descriptor = SimKeyboard::ControlInterfaceDescriptor();
    const HidDescriptorParse parsed = ParseReportDescriptor(descriptor);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.collections.size(), 4u);
    EXPECT_EQ(parsed.collections[2].usagePage, 0x000C);
    EXPECT_EQ(parsed.collections[2].usage, 0x01);
    EXPECT_EQ(parsed.collections[2].inputReportByteLength, SimKeyboard::kConsumerReportBytes);
    const HidTopLevelCollection& command = parsed.collections[3];
    EXPECT_EQ(command.usagePage, 0xFF1C);
    EXPECT_EQ(command.usage, 0x92);
    EXPECT_EQ(command.reportIds, std::vector<uint8_t>{SimKeyboard::kCommandReportId});
    EXPECT_EQ(command.inputReportByteLength, SimKeyboard::kCommandReportBytes);
    EXPECT_EQ(command.outputReportByteLength, SimKeyboard::kCommandReportBytes);
}

TEST(HidReportDescriptor, ExtendedUsageCarriesItsOwnPage) {
    const std::vector<uint8_t> bytes = {
        0x05, 0x01,                    // Usage Page (Generic Desktop)
        0x0B, 0x01, 0x00, 0x0C, 0x00,  // Usage (Consumer: Consumer Control), 4 bytes
        0xA1, 0x01,                    // Collection (Application)
        0xC0,                          // End Collection
    };
    const HidDescriptorParse parsed = Parse(bytes);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.collections[0].usagePage, 0x0C);
    EXPECT_EQ(parsed.collections[0].usage, 0x01);
}

struct BadDescriptor {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* errorPart;
};

class HidReportDescriptorRejects : public testing::TestWithParam<BadDescriptor> {};

TEST_P(HidReportDescriptorRejects, WithAClearError) {
    const HidDescriptorParse parsed = ParseReportDescriptor(GetParam().bytes);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_TRUE(parsed.collections.empty());
    EXPECT_NE(parsed.error.find(GetParam().errorPart), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HidReportDescriptorRejects,
    testing::Values(
        BadDescriptor{"ItemDataCut", {0x05, 0x01, 0x26, 0xFF}, "cut off"},
        BadDescriptor{"LongItemCut", {0xFE, 0x05, 0x10, 0x01}, "long item data is cut off"},
        BadDescriptor{"LongItemHeaderCut", {0xFE, 0x05}, "long item header"},
        BadDescriptor{"UnclosedCollection", {0x09, 0x01, 0xA1, 0x01}, "inside a collection"},
        BadDescriptor{"EndWithoutCollection", {0xC0}, "end collection without"},
        BadDescriptor{"PopWithoutPush", {0xB4}, "pop without a push"},
        BadDescriptor{"ReportIdZero", {0x85, 0x00}, "outside 1-255"},
        BadDescriptor{"InputOutsideCollection",
                      {0x75, 0x08, 0x95, 0x01, 0x81, 0x02},
                      "outside any collection"},
        BadDescriptor{"RangeWithoutMaximum",
                      {0xA1, 0x01, 0x19, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0xC0},
                      "lacks its maximum"},
        BadDescriptor{
            "RangeUpsideDown",
            {0xA1, 0x01, 0x19, 0x05, 0x29, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0xC0},
            "above usage maximum"},
        BadDescriptor{
            "IdsMixedWithNone",
            {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0},
            "others have none"},
        BadDescriptor{"ReportIdInTwoCollections",
                      {0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0, 0xA1, 0x01,
                       0x81, 0x02, 0xC0},
                      "belongs to two top-level collections"},
        BadDescriptor{"ReportTooLong",
                      {0xA1, 0x01, 0x75, 0x08, 0x96, 0x01, 0x10, 0x81, 0x02, 0xC0},
                      "longer than 4096 bytes"},
        BadDescriptor{"HugeSizeTimesCount",
                      {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81,
                       0x02, 0xC0},
                      "longer than"},
        BadDescriptor{"PushTooDeep", std::vector<uint8_t>(40, 0xA4), "push nests deeper"},
        BadDescriptor{"CollectionsTooDeep", std::vector<uint8_t>(80, 0xA1),
                      "collections nest deeper"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(HidReportDescriptor, EveryPrefixOfAGoodDescriptorParsesOrFailsCleanly) {
    const auto& full = TestDescriptors::kVendorCommand;
    for (size_t length = 0; length < full.size(); ++length) {
        const HidDescriptorParse parsed = ParseReportDescriptor(std::span(full.data(), length));
        EXPECT_FALSE(parsed.Ok() && !parsed.collections.empty()) << "prefix " << length;
    }
}

TEST(HidDataItems, BootKeyboardReportDecodesModifiersAndKeys) {
    const HidDescriptorParse parsed = Parse(TestDescriptors::kBootKeyboard);
    ASSERT_TRUE(parsed.Ok());
    std::vector<HidDataItem> items = BuildDataItems(parsed.collections[0], HidReportType::Input);
    ASSERT_EQ(items.size(), 2u);  // the reserved byte is constant and has no item
    EXPECT_TRUE(items[0].isButton);
    EXPECT_EQ(items[0].usageMin, 0xE0);
    EXPECT_EQ(items[1].maxUsages, 6u);

    // Left Shift and Right Alt held, keys A (0x04) and Z (0x1D) down, an out-of-range 0x70.
    const uint8_t report[] = {0x00, 0x42, 0x00, 0x04, 0x70, 0x1D, 0x00, 0x00, 0x00};
    ASSERT_TRUE(UnpackDataItems(parsed.collections[0], items, report));
    EXPECT_EQ(items[0].usages, (std::vector<uint16_t>{0xE1, 0xE6, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(items[1].usages, (std::vector<uint16_t>{0x04, 0x1D, 0, 0, 0, 0}));
    EXPECT_TRUE(items[1].filled);

    const uint8_t shortReport[] = {0x00, 0x42, 0x00};
    EXPECT_FALSE(UnpackDataItems(parsed.collections[0], items, shortReport));
}

TEST(HidDataItems, ValuesAreReadRawAndScaledAndOtherIdsLeftAlone) {
    const HidDescriptorParse parsed = Parse(TestDescriptors::kVendorCommand);
    ASSERT_TRUE(parsed.Ok());
    std::vector<HidDataItem> items = BuildDataItems(parsed.collections[0], HidReportType::Input);
    ASSERT_EQ(items.size(), 3u);  // usage 0x01 of report 4, usages 0x11 and 0x12 of report 6

    const uint8_t report[] = {0x06, 0xFF, 0x7F};  // -1 and 127
    ASSERT_TRUE(UnpackDataItems(parsed.collections[0], items, report));
    EXPECT_FALSE(items[0].filled);
    EXPECT_EQ(items[1].usage, 0x11);
    EXPECT_EQ(items[1].rawValue, 0xFFu);
    EXPECT_EQ(items[1].scaledValue, 126);  // -1 of -127..127 on 0..254
    EXPECT_EQ(items[2].rawValue, 0x7Fu);
    EXPECT_EQ(items[2].scaledValue, 254);
}

TEST(HidDataItems, ConsumerEventIsTheFirstUsageOfTheFirstButtonItem) {
    const HidDescriptorParse parsed =
        ParseReportDescriptor(SimKeyboard::ControlInterfaceDescriptor());
    ASSERT_TRUE(parsed.Ok());
    const HidTopLevelCollection& consumer = parsed.collections[2];
    std::vector<HidDataItem> items = BuildDataItems(consumer, HidReportType::Input);
    ASSERT_EQ(items.size(), 1u);
    const uint8_t report[] = {0x03, 0x02, 0x04};  // event 0x0402
    ASSERT_TRUE(UnpackDataItems(consumer, items, report));
    EXPECT_EQ(items[0].usages.front(), 0x0402);
}

}  // namespace
