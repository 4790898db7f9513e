#include "CtlKeyboardChannel.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "hid/DefaultHidBackend.h"

namespace {

constexpr uint16_t kVendor = 0x320F;
constexpr uint16_t kCableProduct = 0x5055;
constexpr uint16_t kReceiverProduct = 0x5088;
constexpr uint16_t kCommandInterface = 1;
constexpr uint16_t kCommandUsagePage = 0xFF1C;
constexpr uint16_t kCommandUsage = 0x92;

bool IsCommandInterface(const HidInterfaceInfo& info, uint16_t product) {
    return info.attributes.vendorId == kVendor && info.attributes.productId == product &&
           info.interfaceNumber == kCommandInterface && info.usagePage == kCommandUsagePage &&
           info.usage == kCommandUsage;
}

}  // namespace

int OpenKeyboardChannel(CtlContext& context, CCommandChannel& channel) {
    if (context.family != "keyboard") {
        *context.err << "moskeralctl: no " << context.family << " found\n";
        return kExitNoDevice;
    }
    std::vector<HidInterfaceInfo> interfaces;
    DefaultHidBackend().EnumerateInterfaces(interfaces);
    for (auto [product, linkType] :
         {std::pair{kCableProduct, kLinkWired}, std::pair{kReceiverProduct, kLinkReceiver}}) {
        for (const auto& info : interfaces) {
            if (!IsCommandInterface(info, product)) {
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
    *context.err << "moskeralctl: no keyboard found\n";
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
