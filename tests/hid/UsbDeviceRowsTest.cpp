#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempFolder.h"
#include "hid/DeviceList.h"
#include "hid/UsbDeviceRows.h"
#include "hid/UsbDeviceTables.h"

namespace {

constexpr const char* kMouseRows = R"({"DeviceRows": [
  {"vid": "0x1209", "pid": "0x0007", "interface": 1, "collection": 4, "kind": 2, "role": 0,
   "usagePage": "0xFF1C", "usage": "0x92", "partner": 1},
  {"vid": "0x1209", "pid": "0x0008", "interface": 1, "collection": 4, "kind": 6, "role": 0,
   "usagePage": 65308, "usage": 146, "partner": 0}
]})";

class DataRows : public testing::Test {
protected:
    void TearDown() override { RestoreBuiltInUsbDeviceRows(); }
    TempFolder folder;
};

TEST_F(DataRows, AFileRowMakesANewProductRecognisedOnEveryLookup) {
    const auto file = folder / kDeviceRowsFileName;
    std::ofstream(file) << kMouseRows;
    const auto missing = folder / "none" / kDeviceRowsFileName;

    EXPECT_TRUE(InstallDeviceRowsFiles({missing, file}).empty());

    const int wired = FindClaimingRow(0x1209, 0x0007, 1, 4, 0xFF1C, 0x92);
    const int receiver = FindClaimingRow(0x1209, 0x0008, 1, 4, 0xFF1C, 0x92);
    ASSERT_EQ(wired, static_cast<int>(kUsbDeviceTableSize));
    ASSERT_EQ(receiver, wired + 1);
    EXPECT_EQ(UsbDeviceTable()[static_cast<size_t>(wired)].partnerIndex, receiver);
    EXPECT_EQ(UsbDeviceTable()[static_cast<size_t>(receiver)].partnerIndex, wired);
    EXPECT_EQ(FindOptionRow(0x1209, 0x0007, kKindMouse, kRoleCommand), kFamilyMouse);
    // A built-in family row still needs its own numbers.
    EXPECT_EQ(FindOptionRow(0x1209, 0x0009, kKindMouse, kRoleCommand), -1);

    DeviceList list;
    UsbDeviceEntry work;
    work.vid = 0x1209;
    work.pid = 0x0008;
    work.interfaceNumber = 1;
    work.collection = 4;
    work.usagePage = 0xFF1C;
    work.usage = 0x92;
    work.devicePath = "sim/receiver";
    EXPECT_TRUE(list.PrematchPath(work));
    EXPECT_EQ(list.ClaimEntry(work), receiver);
    EXPECT_EQ(work.deviceKind, kKindMouseReceiver);
    EXPECT_EQ(DeviceList::Size(), receiver + 1);
}

struct RefusedCase {
    const char* name;
    const char* text;
    const char* message;  // part of the one expected message
    size_t accepted;
};

class RefusedRows : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRows, AreLeftOutWithAMessageNamingFileAndRow) {
    const RefusedCase& c = GetParam();
    const std::vector<UsbDeviceEntry> builtIn(BuiltInUsbDeviceTable().begin(),
                                              BuiltInUsbDeviceTable().end());
    const DeviceRowsLoad load = ParseDeviceRows(c.text, "rows.json", builtIn);
    EXPECT_EQ(load.rows.size(), c.accepted);
    ASSERT_FALSE(load.errors.empty());
    EXPECT_NE(load.errors.front().find("rows.json"), std::string::npos) << load.errors.front();
    EXPECT_NE(load.errors.front().find(c.message), std::string::npos) << load.errors.front();
}

#define ROW(fields)                                                                       \
    "{\"vid\":\"0x1209\",\"pid\":\"0x0009\",\"interface\":1,\"collection\":4,\"kind\":3," \
    "\"role\":0,\"usagePage\":\"0xFF1C\",\"usage\":\"0x92\"" fields "}"

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRows,
    testing::Values(
        RefusedCase{"NotJson", "{\"DeviceRows\": [", "no \"DeviceRows\" list", 0},
        RefusedCase{"ListIsAnObject", "{\"DeviceRows\": {}}", "no \"DeviceRows\" list", 0},
        RefusedCase{"RowIsANumber", "{\"DeviceRows\": [7, " ROW("") "]}", "row 0: not an object",
                    1},
        RefusedCase{"MissingField", "{\"DeviceRows\": [{\"vid\": 1}]}", "\"pid\" is missing", 0},
        RefusedCase{"TooLarge", "{\"DeviceRows\": [" ROW(",\"usage\":65536") "]}",
                    "\"usage\" is not a number", 0},
        RefusedCase{"Negative", "{\"DeviceRows\": [" ROW(",\"collection\":-1") "]}",
                    "\"collection\" is not a number", 0},
        RefusedCase{"BadHex", "{\"DeviceRows\": [" ROW(",\"vid\":\"0xZZ\"") "]}",
                    "\"vid\" is not a number", 0},
        RefusedCase{"DecimalText", "{\"DeviceRows\": [" ROW(",\"pid\":\"12\"") "]}",
                    "\"pid\" is not a number", 0},
        RefusedCase{"ZeroVendor", "{\"DeviceRows\": [" ROW(",\"vid\":0") "]}", "must not be 0", 0},
        RefusedCase{"UnknownKind", "{\"DeviceRows\": [" ROW(",\"kind\":4") "]}",
                    "unknown device kind 4", 0},
        RefusedCase{"UnknownRole", "{\"DeviceRows\": [" ROW(",\"role\":1") "]}", "role must be", 0},
        RefusedCase{"RepeatsBuiltIn",
                    "{\"DeviceRows\": [" ROW(",\"vid\":\"0x320F\",\"pid\":\"0x5055\"") "]}",
                    "repeats an interface", 0},
        RefusedCase{"RepeatsEarlierRow", "{\"DeviceRows\": [" ROW("") "," ROW("") "]}",
                    "row 1: repeats", 1},
        RefusedCase{"PartnerOutsideFile", "{\"DeviceRows\": [" ROW(",\"partner\":5") "]}",
                    "partner 5 is not another row", 0},
        RefusedCase{"PartnerIsItself", "{\"DeviceRows\": [" ROW(",\"partner\":0") "]}",
                    "partner 0 is not another row", 0},
        RefusedCase{"PartnerDoesNotPointBack",
                    "{\"DeviceRows\": [" ROW(",\"partner\":1") "," ROW(",\"pid\":10") "]}",
                    "row 0: partner 1 does not name this row back", 1},
        RefusedCase{"PartnerRefused",
                    "{\"DeviceRows\": [" ROW(",\"partner\":1") "," ROW(
                        ",\"pid\":10,\"kind\":99,\"partner\":0") "]}",
                    "row 1: unknown device kind", 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DataRowsFile, NonJsonFileIsRefusedAndAddsNothing) {
    TempFolder folder;
    const auto file = folder / kDeviceRowsFileName;
    std::ofstream(file) << "\x01\x02 not json";
    const auto errors = InstallDeviceRowsFiles({file});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string() + ": not JSON"), std::string::npos);
    EXPECT_EQ(UsbDeviceTable().size(), kUsbDeviceTableSize);
}

}  // namespace
