#include "udev/UdevRule.h"

#include <cstdio>
#include <set>
#include <tuple>

namespace {

const char* KindName(uint16_t deviceKind) {
    switch (deviceKind) {
        case kKindKeyboard:
            return "keyboard on its cable";
        case kKindKeyboardReceiver:
            return "keyboard receiver";
        case kKindMouse:
            return "mouse on its cable";
        case kKindMouseReceiver:
            return "mouse receiver";
        case kKindMousePad:
            return "mouse pad";
        case kKindHeadset:
            return "headset";
        default:
            return "device";
    }
}

std::string RuleLine(const UsbDeviceEntry& row) {
    // The kernel writes the interface's modalias with upper-case hexadecimal digits.
    char line[256];
    std::snprintf(line, sizeof line,
                  "# %04x:%04x interface %u, %s\n"
                  "SUBSYSTEM==\"hidraw\", ATTRS{modalias}==\"usb:v%04Xp%04Xd*in%02X\", "
                  "TAG+=\"uaccess\"\n",
                  row.vid, row.pid, row.interfaceNumber, KindName(row.deviceKind), row.vid, row.pid,
                  row.interfaceNumber);
    return line;
}

}  // namespace

std::string UdevRuleText(std::span<const UsbDeviceEntry> rows) {
    std::string text =
        "# Written from the program's supported-device table when it is built.\n"
        "# Gives the user logged in at the seat access to the hidraw node of each USB interface\n"
        "# that holds a collection the program talks to (command, consumer control), and to no\n"
        "# other interface of the product, such as its boot keyboard interface.\n"
        "# The number keeps it before 73-seat-late.rules, which turns the uaccess tag into an "
        "ACL.\n";
    std::set<std::tuple<uint16_t, uint16_t, uint16_t>> written;
    for (const UsbDeviceEntry& row : rows) {
        const bool opened = row.interfaceRole == kRoleCommand || row.interfaceRole == kRoleConsumer;
        if (!opened || row.vid == 0 || row.pid == 0 ||
            !written.emplace(row.vid, row.pid, row.interfaceNumber).second) {
            continue;
        }
        text += RuleLine(row);
    }
    return text;
}
