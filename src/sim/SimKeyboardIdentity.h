#pragma once
// Who the simulated keyboard says it is on USB: vendor and product on the cable and through its
// receiver, its release number, and the report descriptors of its two HID interfaces.

#include <cstdint>
#include <span>

namespace SimKeyboard {

constexpr uint16_t kVendorId = 0x320F;
constexpr uint16_t kWiredProductId = 0x5055;
constexpr uint16_t kReceiverProductId = 0x5088;
constexpr uint16_t kReleaseNumber = 0x0102;

// Interface 0: the boot keyboard the BIOS and the desktop type with.
constexpr uint8_t kKeyboardInterface = 0;
// Interface 1: system control, NKRO keyboard, consumer control (collection 3, report 0x03)
// and the 64-byte command collection (collection 4, report 0x04).
constexpr uint8_t kControlInterface = 1;
constexpr uint8_t kConsumerReportId = 0x03;
constexpr uint8_t kCommandReportId = 0x04;
constexpr int kConsumerCollection = 3;
constexpr int kCommandCollection = 4;
constexpr size_t kCommandReportBytes = 64;  // with the id byte
constexpr size_t kConsumerReportBytes = 3;  // id byte and one 16-bit event value

std::span<const uint8_t> KeyboardInterfaceDescriptor();
std::span<const uint8_t> ControlInterfaceDescriptor();

}  // namespace SimKeyboard
