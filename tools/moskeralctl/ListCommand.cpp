#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>

#include "CtlCommand.h"
#include "hid/DefaultHidBackend.h"
#include "hid/UsbDeviceTables.h"

namespace {

const char* KindName(uint16_t kind) {
    switch (kind) {
        case kKindKeyboard:
            return "keyboard";
        case kKindKeyboardReceiver:
            return "keyboard receiver";
        case kKindMouse:
            return "mouse";
        case kKindMouseReceiver:
            return "mouse receiver";
        case kKindMousePad:
            return "mouse pad";
        case kKindHeadset:
            return "headset";
        default:
            return "unknown";
    }
}

const char* RoleName(uint16_t role) {
    return role == kRoleConsumer ? "consumer control" : "command";
}

int ClaimedEntry(const HidInterfaceInfo& info) {
    return FindClaimingRow(info.attributes.vendorId, info.attributes.productId,
                           info.interfaceNumber, info.collection, info.usagePage, info.usage);
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// The layout of the program's JSON files: three-space indentation, members in key order.
void PrintJson(std::ostream& out, const std::vector<HidInterfaceInfo>& interfaces) {
    if (interfaces.empty()) {
        out << "[]\n";
        return;
    }
    out << "[\n";
    for (size_t index = 0; index < interfaces.size(); ++index) {
        const HidInterfaceInfo& info = interfaces[index];
        const int entry = ClaimedEntry(info);
        out << "   {\n"
            << "      \"collection\" : " << info.collection << ",\n"
            << "      \"entry\" : " << (entry < 0 ? std::string("null") : std::to_string(entry))
            << ",\n"
            << "      \"interface\" : " << info.interfaceNumber << ",\n"
            << "      \"path\" : " << JsonString(info.path) << ",\n"
            << "      \"pid\" : " << info.attributes.productId << ",\n"
            << "      \"usage\" : " << info.usage << ",\n"
            << "      \"usagePage\" : " << info.usagePage << ",\n"
            << "      \"vid\" : " << info.attributes.vendorId << "\n"
            << "   }" << (index + 1 < interfaces.size() ? "," : "") << '\n';
    }
    out << "]\n";
}

void PrintText(std::ostream& out, const std::vector<HidInterfaceInfo>& interfaces) {
    if (interfaces.empty()) {
        out << "no HID interfaces found\n";
        return;
    }
    size_t pathWidth = 4;
    for (const HidInterfaceInfo& info : interfaces) {
        pathWidth = std::max(pathWidth, info.path.size());
    }
    auto padded = [](std::string text, size_t width) {
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };
    out << padded("PATH", pathWidth) << "  VID   PID   IF  COL  PAGE  USAGE  ENTRY\n";
    for (const HidInterfaceInfo& info : interfaces) {
        const int entry = ClaimedEntry(info);
        std::string claim = "none";
        if (entry >= 0) {
            const UsbDeviceEntry& row = UsbDeviceTable()[static_cast<size_t>(entry)];
            claim = std::to_string(entry) + " (" + KindName(row.deviceKind) + ", " +
                    RoleName(row.interfaceRole) + ")";
        }
        out << padded(info.path, pathWidth) << "  " << Hex(info.attributes.vendorId, 4) << "  "
            << Hex(info.attributes.productId, 4) << "  "
            << padded(std::to_string(info.interfaceNumber), 2) << "  "
            << padded(std::to_string(info.collection), 3) << "  " << Hex(info.usagePage, 4) << "  "
            << Hex(info.usage, 4) << "   " << claim << '\n';
    }
}

int List(CtlContext& context) {
    if (!context.args.empty()) {
        *context.err << "moskeralctl list: unexpected argument '" << context.args.front() << "'\n";
        return kExitUsage;
    }
    std::vector<HidInterfaceInfo> interfaces;
    if (!DefaultHidBackend().EnumerateInterfaces(interfaces)) {
        *context.err << "moskeralctl list: listing the HID interfaces failed\n";
        return kExitDeviceError;
    }
    // A node with several collections has one problem; say it once.
    std::set<std::string> problems;
    for (const HidInterfaceInfo& info : interfaces) {
        if (!info.accessProblem.empty() && problems.insert(info.accessProblem).second) {
            *context.err << "moskeralctl list: " << info.accessProblem << '\n';
        }
    }
    if (context.json) {
        PrintJson(*context.out, interfaces);
    } else {
        PrintText(*context.out, interfaces);
    }
    return kExitOk;
}

CtlCommandRegistration reg("list",
                           "[--json]  the HID interfaces and the device-list entry each claims",
                           List);

}  // namespace
