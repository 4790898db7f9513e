// moskeralctl info: what the keyboard says about itself.

#include <array>
#include <cstdio>
#include <ostream>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "CtlMouse.h"
#include "protocol/CCommandChannel.h"

namespace {

constexpr size_t kKeySlotsByte = 5;
constexpr size_t kMacroUnitsByte = 6;
constexpr int kMacroUnitBytes = 128;

int Info(CtlContext& context) {
    if (IsMouseFamily(context)) {
        return MouseInfo(context);
    }
    if (!context.args.empty()) {
        *context.err << "usage: moskeralctl info\n";
        return kExitUsage;
    }
    CCommandChannel channel;
    if (const int status = OpenDeviceChannel(context, channel); status != kExitOk) {
        return status;
    }
    if (!channel.QueryLink()) {
        return ReportDeviceError(context, "QueryLink", kCommandNotLinked);
    }
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    if (const int result = channel.BeginTransfer(); result != kCommandSuccess) {
        return ReportDeviceError(context, "BeginTransfer", result);
    }
    const int infoResult = channel.ReadDeviceInfo(info);
    channel.EndTransfer();
    if (infoResult != kCommandSuccess) {
        return ReportDeviceError(context, "ReadDeviceInfo", infoResult);
    }
    std::array<uint8_t, 6> status{};
    if (const int result = channel.ReadShort(status, 0); result != kCommandSuccess) {
        return ReportDeviceError(context, "ReadShort", result);
    }

    const uint16_t release = channel.IsWireless() ? channel.Receiver().Attributes().versionNumber
                                                  : channel.Wired().Attributes().versionNumber;
    char releaseText[16];
    std::snprintf(releaseText, sizeof releaseText, "%x.%02x", release >> 8, release & 0xFF);
    const int keySlots = info[kKeySlotsByte];
    const int macroBytes = info[kMacroUnitsByte] * kMacroUnitBytes;
    const char* link = channel.IsWireless() ? "receiver" : "cable";
    const int battery = status[0];
    std::ostream& out = *context.out;
    if (context.json) {
        out << "{\n   \"battery\" : " << battery << ",\n   \"deviceinfo\" : \""
            << HexBytes(info.data(), info.size()) << "\",\n   \"keyslots\" : " << keySlots
            << ",\n   \"link\" : \"" << link << "\",\n   \"macrocapacity\" : " << macroBytes
            << ",\n   \"release\" : \"" << releaseText << "\"\n}\n";
    } else {
        out << "device information: " << HexBytes(info.data(), info.size()) << '\n'
            << "release number: " << releaseText << '\n'
            << "key slots: " << keySlots << '\n'
            << "macro capacity: " << macroBytes << " bytes\n"
            << "link: " << link << '\n'
            << "battery: " << battery << "%\n";
    }
    return kExitOk;
}

CtlCommandRegistration reg("info",
                           "  the keyboard's device information block, release number, key "
                           "slots, macro capacity, link and battery",
                           Info);

}  // namespace
