#include "udev/UdevRule.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The modalias the kernel gives a USB interface, as udev compares it.
std::string InterfaceModalias(uint16_t vid, uint16_t pid, uint16_t interfaceNumber) {
    char text[96];
    std::snprintf(text, sizeof text, "usb:v%04Xp%04Xd0100dc00dsc00dp00ic03isc00ip00in%02X", vid,
                  pid, interfaceNumber);
    return text;
}

struct RuleLine {
    std::string modaliasPattern;
    std::string text;
};

// Every rule line, each required to limit itself to hidraw nodes and to add the uaccess tag.
// The pattern of a line's ATTRS{modalias}=="..." match, or nothing.
std::optional<std::string> ModaliasPattern(const std::string& line) {
    const std::string key = R"(ATTRS{modalias}==")";
    const size_t start = line.find(key);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const size_t end = line.find('"', start + key.size());
    if (end == std::string::npos || end == start + key.size()) {
        return std::nullopt;
    }
    return line.substr(start + key.size(), end - start - key.size());
}

std::vector<RuleLine> RuleLines(const std::string& rules) {
    std::vector<RuleLine> lines;
    std::istringstream in(rules);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::optional<std::string> pattern = ModaliasPattern(line);
        EXPECT_TRUE(pattern.has_value()) << line;
        EXPECT_NE(line.find(R"(SUBSYSTEM=="hidraw")"), std::string::npos) << line;
        EXPECT_NE(line.find(R"(TAG+="uaccess")"), std::string::npos) << line;
        lines.push_back({pattern.value_or(std::string()), line});
    }
    return lines;
}

int MatchingLines(const std::vector<RuleLine>& lines, const std::string& modalias) {
    int count = 0;
    for (const RuleLine& line : lines) {
        count += ::fnmatch(line.modaliasPattern.c_str(), modalias.c_str(), 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST(UdevRuleTest, OpensEachInterfaceOfTheTableOnceAndNoOtherInterface) {
    const auto lines = RuleLines(UdevRuleText(UsbDeviceTable()));
    ASSERT_FALSE(lines.empty());
    for (const UsbDeviceEntry& row : UsbDeviceTable()) {
        if (row.vid == 0 || row.pid == 0) {
            EXPECT_EQ(MatchingLines(lines, InterfaceModalias(0, 0, row.interfaceNumber)), 0);
            continue;
        }
        EXPECT_EQ(MatchingLines(lines, InterfaceModalias(row.vid, row.pid, row.interfaceNumber)), 1)
            << std::hex << row.vid << ':' << row.pid << " interface " << row.interfaceNumber;
        EXPECT_EQ(MatchingLines(lines, InterfaceModalias(row.vid, row.pid, 0)), 0)
            << "the boot keyboard interface of " << std::hex << row.pid << " is opened";
    }
    // The HID device between the hidraw node and the interface has a modalias of its own.
    EXPECT_EQ(MatchingLines(lines, "hid:b0003g0001v0000320Fp00005055"), 0);
}

TEST(UdevRuleTest, RowsForOtherProductsAndRolesFollowTheTable) {
    std::vector<UsbDeviceEntry> rows(3);
    rows[0].vid = 0xABCD;
    rows[0].pid = 0x00EF;
    rows[0].interfaceNumber = 2;
    rows[0].interfaceRole = kRoleConsumer;
    rows[1] = rows[0];
    rows[1].interfaceNumber = 0;
    rows[1].interfaceRole = 7;  // no role the program opens
    rows[2] = rows[0];
    rows[2].interfaceNumber = 0x1A;
    rows[2].interfaceRole = kRoleCommand;

    const auto lines = RuleLines(UdevRuleText(rows));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(MatchingLines(lines, InterfaceModalias(0xABCD, 0x00EF, 2)), 1);
    EXPECT_EQ(MatchingLines(lines, InterfaceModalias(0xABCD, 0x00EF, 0x1A)), 1);
    EXPECT_EQ(MatchingLines(lines, InterfaceModalias(0xABCD, 0x00EF, 0)), 0);
    EXPECT_EQ(MatchingLines(lines, InterfaceModalias(0xABCD, 0x0EF0, 2)), 0);
}

}  // namespace
