#pragma once
// The simulated mouse or pad plugged into the virtual bus, with a command channel opened on the
// path as discovery would.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hid/VirtualHidBus.h"
#include "protocol/CCommandChannel.h"
#include "sim/SimPeripheralProduct.h"

namespace MouseTest {

inline constexpr const char* kMouseCable = "sim/mouse-wired#vid_1209&pid_0007&mi_01&col04";
inline constexpr const char* kMouseReceiver = "sim/mouse-receiver#vid_1209&pid_0008&mi_01&col04";
inline constexpr const char* kPad = "sim/mousepad#vid_1209&pid_0009&mi_01&col04";

inline constexpr uint8_t kWriteConfig = 0x06;
inline constexpr uint8_t kReadConfig = 0x05;

// Requests with this command code, in order.
inline std::vector<SimPeripheralFirmware::Packet> WithCode(const SimPeripheralProduct& product,
                                                           uint8_t code) {
    std::vector<SimPeripheralFirmware::Packet> found;
    for (const auto& packet : product.Requests()) {
        if (packet[3] == code) {
            found.push_back(packet);
        }
    }
    return found;
}

inline int OffsetOf(const SimPeripheralFirmware::Packet& packet) {
    return packet[5] | (packet[6] << 8);
}

}  // namespace MouseTest
