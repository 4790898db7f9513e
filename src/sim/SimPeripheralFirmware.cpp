#include "sim/SimPeripheralFirmware.h"

#include <algorithm>

#include "sim/SimPacketLayout.h"

using namespace SimPacketLayout;

namespace {

using Packet = SimPeripheralFirmware::Packet;

constexpr uint8_t kBegin = 0x01;
constexpr uint8_t kEnd = 0x02;
constexpr uint8_t kReadInfo = 0x03;
constexpr uint8_t kReadConfig = 0x05;
constexpr uint8_t kWriteConfig = 0x06;
constexpr uint8_t kReadKeys = 0x07;
constexpr uint8_t kWriteKeys = 0x09;
// Sent in 56-byte pieces on both paths: the receiver carries this one whole.
constexpr uint8_t kWriteBlock = 0x17;
constexpr size_t kBlockArea = 0x10000;

uint16_t Sum(const Packet& packet) {
    unsigned sum = 0;
    for (size_t i = kCode; i < packet.size(); ++i) {
        sum += packet[i];
    }
    return static_cast<uint16_t>(sum);
}

}  // namespace

SimPeripheralMemory SimPeripheralMemory::Mouse() {
    SimPeripheralMemory memory;
    memory.deviceInfo[5] = 16;    // key positions
    memory.deviceInfo[9] = 0x25;  // sensor 0x3325
    memory.deviceInfo[10] = 0x33;
    memory.deviceInfo[11] = 100;  // resolution per step
    memory.deviceInfo[12] = 64;   // slider steps
    memory.deviceInfo[14] = 200;  // resolution at step 0
    memory.config.assign(5 * 128, 0);
    memory.config[1] = 0x01;  // effect code
    memory.config[2] = 4;     // brightness
    memory.config[3] = 2;     // speed, stored inverted
    memory.config[6] = 0xFF;  // red
    memory.config[11] = 3;    // report-rate step
    memory.config[12] = 1;    // active stage
    const uint8_t stages[2][9] = {{1, 0, 6, 0, 6, 0, 0xFF, 0, 0}, {1, 0, 14, 0, 14, 0, 0, 0xFF, 0}};
    for (size_t i = 0; i < 2; ++i) {
        std::copy(std::begin(stages[i]), std::end(stages[i]),
                  memory.config.begin() + 14 + static_cast<long>(i * 9));
    }
    memory.keyTable.assign(512, 0);
    memory.blockArea.assign(kBlockArea, 0);
    // Buttons in a shuffled order, with a spare position between them.
    const uint8_t buttons[][3] = {{0x10, 0x01, 0x00}, {0x10, 0x02, 0x00}, {0x10, 0x04, 0x00},
                                  {0x00, 0x00, 0x00}, {0x10, 0x08, 0x00}, {0x10, 0x10, 0x00},
                                  {0x13, 0x01, 0x00}, {0x13, 0x02, 0x00}, {0x13, 0x03, 0x00},
                                  {0xA0, 0x1B, 0x00}, {0x16, 0x90, 0x01}, {0x14, 0x78, 0x02}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        std::copy(std::begin(buttons[i]), std::end(buttons[i]),
                  memory.keyTable.begin() + static_cast<long>(i * 3));
    }
    return memory;
}

SimPeripheralMemory SimPeripheralMemory::MousePad() {
    SimPeripheralMemory memory;
    memory.deviceInfo[5] = 0;
    memory.config.assign(4 * 64, 0);
    memory.config[1] = 0x02;  // effect code
    memory.config[2] = 3;     // brightness
    memory.config[3] = 1;     // speed, stored inverted
    memory.config[4] = 0x5A;  // the pad's own bytes, never set by the host
    memory.config[7] = 0x80;
    for (size_t i = 9; i < 21; ++i) {
        memory.config[i] = static_cast<uint8_t>(0xC0 + i);
    }
    return memory;
}

Packet SimPeripheralFirmware::Answer(const Packet& request, uint8_t status) {
    Packet answer{};
    answer[0] = request[0];
    answer[kCode] = request[kCode];
    answer[kLength] = request[kLength];
    answer[kOffsetLow] = request[kOffsetLow];
    answer[kOffsetHigh] = request[kOffsetHigh];
    answer[kStatus] = status;
    return answer;
}

void SimPeripheralFirmware::Seal(Packet& answer) {
    const uint16_t sum = Sum(answer);
    answer[1] = static_cast<uint8_t>(sum & 0xFF);
    answer[2] = static_cast<uint8_t>(sum >> 8);
}

Packet SimPeripheralFirmware::Handle(std::span<const uint8_t> bytes, bool receiverPayload) {
    Packet request{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), request.size()), request.begin());
    Packet answer = Serve(request, receiverPayload);
    Seal(answer);
    return answer;
}

Packet SimPeripheralFirmware::Serve(const Packet& request, bool receiverPayload) {
    Packet answer = Answer(request, kStatusOk);
    const uint16_t sum = Sum(request);
    if (request[0] != kReportId || request[1] != (sum & 0xFF) || request[2] != (sum >> 8)) {
        answer[kStatus] = kStatusBadRequest;
        return answer;
    }
    const bool wholeBlock = request[kCode] == kWriteBlock;
    if (request[kLength] > (receiverPayload && !wholeBlock ? kReceiverPayload : kCablePayload)) {
        answer[kStatus] = kStatusOutOfRange;
        return answer;
    }
    std::span<uint8_t> region;
    bool write = false;
    switch (request[kCode]) {
        case kBegin:
        case kEnd:
            return answer;
        case kLinkQuery:  // on its own cable the product is its own link
            answer[kPayload] = 0xFF;
            return answer;
        case kReadInfo:
            region = memory.deviceInfo;
            break;
        case kReadConfig:
            region = memory.config;
            break;
        case kWriteConfig:
            region = memory.config;
            write = true;
            break;
        case kReadKeys:
            region = memory.keyTable;
            break;
        case kWriteKeys:
            region = memory.keyTable;
            write = true;
            break;
        case kWriteBlock:
            region = memory.blockArea;
            write = true;
            break;
        default:
            answer[kStatus] = kStatusBadRequest;
            return answer;
    }
    const size_t offset = request[kOffsetLow] | (request[kOffsetHigh] << 8);
    const size_t length = request[kLength];
    if (offset + length > region.size()) {
        answer[kStatus] = kStatusOutOfRange;
        return answer;
    }
    const auto target = region.subspan(offset, length);
    if (write) {
        std::copy_n(request.begin() + kPayload, length, target.begin());
    } else {
        std::copy(target.begin(), target.end(), answer.begin() + kPayload);
    }
    return answer;
}
