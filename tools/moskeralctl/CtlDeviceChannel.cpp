#include "CtlDeviceChannel.h"

#include <cctype>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "hid/DefaultHidBackend.h"
#include "hid/UsbDeviceTables.h"

namespace {

struct FamilyKinds {
    const char* family;
    uint16_t wiredKind;
    uint16_t receiverKind;  // 0 when the family has no receiver
};

constexpr FamilyKinds kFamilies[] = {
    {"keyboard", kKindKeyboard, kKindKeyboardReceiver},
    {"mouse", kKindMouse, kKindMouseReceiver},
    {"mousepad", kKindMousePad, 0},
    {"headset", kKindHeadset, 0},
    {"hd", kKindHeadset, 0},
};

std::string LowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The device kind of the table row that claims the interface as a command interface, or 0.
uint16_t CommandKindOf(const HidInterfaceInfo& info) {
    const int row =
        FindClaimingRow(info.attributes.vendorId, info.attributes.productId, info.interfaceNumber,
                        info.collection, info.usagePage, info.usage);
    if (row < 0) {
        return 0;
    }
    const UsbDeviceEntry& entry = UsbDeviceTable()[static_cast<size_t>(row)];
    return entry.interfaceRole == kRoleCommand ? entry.deviceKind : 0;
}

}  // namespace

int OpenDeviceChannel(CtlContext& context, CCommandChannel& channel) {
    const FamilyKinds* family = nullptr;
    for (const auto& candidate : kFamilies) {
        if (LowerCase(context.family) == candidate.family) {
            family = &candidate;
        }
    }
    if (family == nullptr) {
        *context.err << "moskeralctl: unknown family '" << context.family
                     << "' (keyboard, mouse, MousePad, HD)\n";
        return kExitUsage;
    }
    std::vector<HidInterfaceInfo> interfaces;
    DefaultHidBackend().EnumerateInterfaces(interfaces);
    for (auto [kind, linkType] : {std::pair{family->wiredKind, kLinkWired},
                                  std::pair{family->receiverKind, kLinkReceiver}}) {
        if (kind == 0) {
            continue;
        }
        for (const auto& info : interfaces) {
            if (CommandKindOf(info) != kind) {
                continue;
            }
            if (!info.accessProblem.empty()) {
                *context.err << "moskeralctl: " << info.path << ": " << info.accessProblem << '\n';
                return kExitNoDevice;
            }
            if (!channel.OpenPath(info.path, linkType)) {
                *context.err << "moskeralctl: cannot open " << info.path << '\n';
                return kExitNoDevice;
            }
            return kExitOk;
        }
    }
    *context.err << "moskeralctl: no " << context.family << " found\n";
    return kExitNoDevice;
}

int ReportDeviceError(CtlContext& context, const char* operation, int result) {
    *context.err << "moskeralctl: " << operation << " returned " << result << " ("
                 << CommandResultText(result) << ")\n";
    return kExitDeviceError;
}

std::string HexBytes(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        if (i > 0) {
            text += ' ';
        }
        text += hex;
    }
    return text;
}
