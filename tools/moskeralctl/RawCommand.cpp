// moskeralctl raw: one command packet by hand.

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "protocol/CCommandChannel.h"
#include "protocol/CommandPacket.h"

namespace {

// One byte written in hexadecimal, with or without "0x".
bool ParseByte(std::string text, uint8_t& value) {
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) {
        text.erase(0, 2);
    }
    if (text.empty() || text.size() > 2) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

int Raw(CtlContext& context) {
    constexpr size_t kMaxParameters = CommandPacket::kSize - CommandPacket::kLength;
    if (context.args.empty() || context.args.size() > 1 + kMaxParameters) {
        *context.err << "usage: moskeralctl raw CODE [HEX-BYTES...] (at most " << kMaxParameters
                     << " bytes)\n";
        return kExitUsage;
    }
    std::vector<uint8_t> bytes;
    for (const auto& arg : context.args) {
        uint8_t value = 0;
        if (!ParseByte(arg, value)) {
            *context.err << "moskeralctl: '" << arg << "' is not a hexadecimal byte\n";
            return kExitUsage;
        }
        bytes.push_back(value);
    }
    CCommandChannel channel;
    if (const int status = OpenDeviceChannel(context, channel); status != kExitOk) {
        return status;
    }
    CommandPacket::Bytes answer{};
    const int result =
        channel.SendCommand(bytes[0], std::span<const uint8_t>(bytes).subspan(1), answer);
    const auto lines = CommandPacket::TraceLines(answer);
    *context.out << lines[0] << '\n' << lines[1] << '\n';
    *context.out << "result: " << result << " (" << CommandResultText(result) << ")\n";
    return result == kCommandSuccess ? kExitOk : kExitDeviceError;
}

CtlCommandRegistration reg("raw",
                           "CODE [HEX-BYTES...]  one command packet: bytes from 4 on (length, "
                           "offset low, offset high, 0, payload); prints the answer and the result",
                           Raw);

}  // namespace
