#include "protocol/CommandPacket.h"

#include <algorithm>

namespace CommandPacket {

uint16_t Checksum(std::span<const uint8_t, kSize> packet) {
    unsigned sum = 0;
    for (size_t i = kCode; i < kSize; ++i) {
        sum += packet[i];
    }
    return static_cast<uint16_t>(sum);
}

void Seal(Bytes& packet) {
    const uint16_t sum = Checksum(packet);
    packet[kChecksumLow] = static_cast<uint8_t>(sum & 0xFF);
    packet[kChecksumHigh] = static_cast<uint8_t>(sum >> 8);
}

Bytes Request(uint8_t code, uint8_t length, uint16_t offset, std::span<const uint8_t> payload) {
    Bytes packet{};
    packet[0] = kReportId;
    packet[kCode] = code;
    packet[kLength] = length;
    packet[kOffsetLow] = static_cast<uint8_t>(offset & 0xFF);
    packet[kOffsetHigh] = static_cast<uint8_t>(offset >> 8);
    const size_t count = std::min(payload.size(), kMaxPayload);
    std::copy_n(payload.begin(), count, packet.begin() + kPayload);
    Seal(packet);
    return packet;
}

std::array<std::string, 2> TraceLines(std::span<const uint8_t, kSize> packet) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::array<std::string, 2> lines;
    for (size_t half = 0; half < 2; ++half) {
        std::string& line = lines[half];
        line.reserve(32 * 3 + 8);
        for (size_t i = 0; i < 32; ++i) {
            if (i > 0) {
                // One blank inside a group of four; three between the first four groups, two
                // between the later ones.
                line += (i % 4 != 0) ? " " : (i <= 12 ? "   " : "  ");
            }
            const uint8_t byte = packet[half * 32 + i];
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
        }
    }
    return lines;
}

}  // namespace CommandPacket
