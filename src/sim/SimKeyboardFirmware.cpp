#include "sim/SimKeyboardFirmware.h"

#include <algorithm>

#include "sim/SimPacketLayout.h"

using namespace SimPacketLayout;

namespace {

using Packet = SimKeyboardFirmware::Packet;

uint16_t OffsetOf(const Packet& p) {
    return static_cast<uint16_t>(p[kOffsetLow] | (p[kOffsetHigh] << 8));
}

uint16_t SumFrom3(const Packet& p) {
    unsigned sum = 0;
    for (size_t i = kCode; i < p.size(); ++i) {
        sum += p[i];
    }
    return static_cast<uint16_t>(sum);
}

// The region a read or write command addresses, or an empty span for other commands.
struct Region {
    std::span<uint8_t> bytes;
    bool writable = false;
    bool persisted = true;
};

Region RegionOf(uint8_t code, SimKeyboardMemory& m) {
    switch (code) {
        case 0x03:
            return {m.deviceInfo, false};
        case 0x05:
            return {m.config, false};
        case 0x06:
            return {m.config, true};
        case 0x07:
            return {m.keyTable, false};
        case 0x09:
            return {m.keyTable, true};
        case 0x27:
            return {m.secondKeyTable, true};
        case 0x1B:
            return {m.keyAttributes, false};
        case 0x0A:
            return {m.colourPages, false};
        case 0x0B:
            return {m.colourPages, true};
        case 0x12:
            return {m.liveFrame, true, false};
        case 0x15:
            return {m.macros, true};
        case 0x1A:
            return {m.status, false};
        default:
            return {};
    }
}

}  // namespace

Packet SimKeyboardFirmware::Answer(const Packet& request, uint8_t status) {
    Packet answer{};
    answer[0] = request[0];
    answer[kCode] = request[kCode];
    answer[kLength] = request[kLength];
    answer[kOffsetLow] = request[kOffsetLow];
    answer[kOffsetHigh] = request[kOffsetHigh];
    answer[kStatus] = status;
    return answer;
}

Packet SimKeyboardFirmware::Handle(std::span<const uint8_t> bytes, bool receiverPayload) {
    Packet answer = Serve(bytes, receiverPayload);
    const uint16_t sum = SumFrom3(answer);
    answer[1] = static_cast<uint8_t>(sum & 0xFF);
    answer[2] = static_cast<uint8_t>(sum >> 8);
    return answer;
}

Packet SimKeyboardFirmware::Serve(std::span<const uint8_t> bytes, bool receiverPayload) {
    Packet request{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), request.size()), request.begin());
    Packet answer = Answer(request, kStatusOk);
    const uint16_t sum = SumFrom3(request);
    if (request[0] != 0x04 || request[1] != (sum & 0xFF) || request[2] != (sum >> 8)) {
        answer[kStatus] = kStatusBadRequest;
        return answer;
    }
    if (request[kLength] > (receiverPayload ? kReceiverPayload : kCablePayload)) {
        answer[kStatus] = kStatusOutOfRange;
        return answer;
    }
    switch (request[kCode]) {
        case 0x01:
            inTransfer = true;
            return answer;
        case 0x02:
            inTransfer = false;
            return answer;
        case 0x1C:
            hostLighting = true;
            return answer;
        case 0xAA:  // on its own cable the keyboard is its own link
            answer[kPayload] = 0xFF;
            return answer;
        default:
            break;
    }
    const Region region = RegionOf(request[kCode], memory);
    if (region.bytes.empty()) {
        answer[kStatus] = kStatusBadRequest;
        return answer;
    }
    const size_t offset = OffsetOf(request);
    const size_t length = request[kLength];
    if (offset + length > region.bytes.size()) {
        answer[kStatus] = kStatusOutOfRange;
        return answer;
    }
    const auto target = region.bytes.subspan(offset, length);
    if (region.writable) {
        std::copy_n(request.begin() + kPayload, length, target.begin());
        if (region.persisted) {
            dirty = true;
        }
    } else {
        std::copy(target.begin(), target.end(), answer.begin() + kPayload);
    }
    return answer;
}
