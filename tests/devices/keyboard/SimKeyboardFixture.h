#pragma once
// The simulated keyboard on its cable or through its receiver, with a command channel and the
// keyboard's device logic opened on it as discovery would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "devices/keyboard/KeyboardController.h"
#include "hid/VirtualHidBus.h"
#include "lighting/TickSource.h"
#include "sim/SimKeyboardProduct.h"

namespace KeyboardTest {

inline constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
inline constexpr const char* kReceiverPath = "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04";
inline constexpr const char* kCableEvents = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col03";
inline constexpr const char* kReceiverEvents =
    "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col03";

// Requests with this command code, in the order the keyboard got them.
inline std::vector<SimKeyboardFirmware::Packet> RequestsWithCode(
    const std::vector<SimKeyboardFirmware::Packet>& requests, uint8_t code) {
    std::vector<SimKeyboardFirmware::Packet> found;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(found),
                 [code](const auto& packet) { return packet[3] == code; });
    return found;
}

class SimKeyboardFixture : public ::testing::Test {
protected:
    void OpenPath(SimPath path) {
        ASSERT_TRUE(keyboard.Plug(path));
        const bool cable = path == SimPath::Cable;
        ASSERT_TRUE(channel.OpenPath(cable ? kCablePath : kReceiverPath,
                                     cable ? kLinkWired : kLinkReceiver));
        ASSERT_TRUE(
            controller.LoadModeNumbers(MOSKERAL_SOURCE_DIR "/data/DefaultData/default_light.json"));
    }
    size_t RequestCount() const { return keyboard.Requests().size(); }
    // Requests since `from` (an earlier RequestCount) with this code.
    std::vector<SimKeyboardFirmware::Packet> SentSince(size_t from, uint8_t code) const {
        const auto all = keyboard.Requests();
        return RequestsWithCode({all.begin() + static_cast<std::ptrdiff_t>(from), all.end()}, code);
    }

    SimKeyboardProduct keyboard;
    CCommandChannel channel{VirtualHidBus::Instance()};
    FakeTickSource ticks;
    KeyboardLighting lighting{ticks};
    KeyboardController controller{channel, lighting, &VirtualHidBus::Instance()};
};

}  // namespace KeyboardTest
