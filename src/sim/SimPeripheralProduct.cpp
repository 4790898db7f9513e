#include "sim/SimPeripheralProduct.h"

#include <algorithm>
#include <array>

#include "sim/SimKeyboardIdentity.h"
#include "sim/SimPacketLayout.h"

using namespace SimPacketLayout;

namespace {

using Packet = SimPeripheralFirmware::Packet;

constexpr uint16_t kReleaseNumber = 0x0100;
// Vendor 0x1209 hands out product numbers 0x0001-0x0010 for testing; no real product uses them.
constexpr uint16_t kTestVendor = 0x1209;

}  // namespace

namespace SimPeripheral {

const char* DeviceRowsText() {
    return R"({"DeviceRows": [
  {"vid": "0x1209", "pid": "0x0007", "interface": 1, "collection": 4, "kind": 2, "role": 0,
   "usagePage": "0xFF1C", "usage": "0x92", "partner": 2},
  {"vid": "0x1209", "pid": "0x0007", "interface": 1, "collection": 3, "kind": 2, "role": 255,
   "usagePage": "0x000C", "usage": "0x01", "partner": 3},
  {"vid": "0x1209", "pid": "0x0008", "interface": 1, "collection": 4, "kind": 6, "role": 0,
   "usagePage": "0xFF1C", "usage": "0x92", "partner": 0},
  {"vid": "0x1209", "pid": "0x0008", "interface": 1, "collection": 3, "kind": 6, "role": 255,
   "usagePage": "0x000C", "usage": "0x01", "partner": 1},
  {"vid": "0x1209", "pid": "0x0009", "interface": 1, "collection": 4, "kind": 3, "role": 0,
   "usagePage": "0xFF1C", "usage": "0x92"},
  {"vid": "0x1209", "pid": "0x0009", "interface": 1, "collection": 3, "kind": 3, "role": 255,
   "usagePage": "0x000C", "usage": "0x01"},
  {"vid": "0x1209", "pid": "0x000A", "interface": 3, "collection": 0, "kind": 7, "role": 0,
   "usagePage": "0x000C", "usage": "0x01"}
]})";
}

const SimPeripheralIdentity& MouseIdentity() {
    static const SimPeripheralIdentity identity{"mouse-wired",
                                                "mouse-receiver",
                                                kTestVendor,
                                                0x0007,
                                                0x0008,
                                                SimKeyboard::kControlInterface,
                                                {},
                                                SimKeyboard::kCommandCollection};
    return identity;
}

const SimPeripheralIdentity& MousePadIdentity() {
    static const SimPeripheralIdentity identity{"mousepad",  "",
                                                kTestVendor, 0x0009,
                                                0,           SimKeyboard::kControlInterface,
                                                {},          SimKeyboard::kCommandCollection};
    return identity;
}

const SimPeripheralIdentity& HeadsetIdentity() {
    // clang-format off
    static constexpr uint8_t kDescriptor[] = {
        0x05, 0x0C,        // Usage Page (Consumer)
        0x09, 0x01,        // Usage (Consumer Control)
        0xA1, 0x01,        // Collection (Application): the only one, so no col tag
        0x85, 0x04,        //   Report ID (4)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x3F,        //   Report Count (63)
        0x06, 0x1C, 0xFF,  //   Usage Page (Vendor 0xFF1C)
        0x09, 0x01,        //   Usage (0x01)
        0x81, 0x02,        //   Input (Data, Variable, Absolute): command answers
        0x09, 0x02,        //   Usage (0x02)
        0x91, 0x02,        //   Output (Data, Variable, Absolute): command packets
        0x85, 0xFF,        //   Report ID (0xFF)
        0x95, 0x10,        //   Report Count (16)
        0x09, 0x03,        //   Usage (0x03)
        0x91, 0x02,        //   Output (Data, Variable, Absolute): light values
        0xC0,              // End Collection
    };
    // clang-format on
    static const SimPeripheralIdentity identity{"headset", "", kTestVendor, 0x000A,
                                                0,         3,  kDescriptor, 1};
    return identity;
}

}  // namespace SimPeripheral

class SimPeripheralProduct::Port : public IVirtualHidProduct {
public:
    Port(SimPeripheralProduct& product, SimPath which) : owner(product), path(which) {}
    void OnOutputReport(int handle, int collection, std::span<const uint8_t> report) override {
        if (collection != owner.identity.commandCollection || report.empty()) {
            return;
        }
        if (report[0] == SimKeyboard::kCommandReportId) {
            owner.OnRequest(path, handle, report);
        } else {
            owner.OnOutputReport(report);
        }
    }

private:
    SimPeripheralProduct& owner;
    const SimPath path;
};

SimPeripheralProduct::SimPeripheralProduct(SimPeripheralIdentity identityIn,
                                           SimPeripheralMemory memory)
    : identity(std::move(identityIn)), firmware(std::move(memory)) {
    ports[PathSlot(SimPath::Cable)] = std::make_unique<Port>(*this, SimPath::Cable);
    ports[PathSlot(SimPath::Receiver)] = std::make_unique<Port>(*this, SimPath::Receiver);
}

SimPeripheralProduct::~SimPeripheralProduct() {
    Unplug(SimPath::Cable);
    Unplug(SimPath::Receiver);
}

bool SimPeripheralProduct::Plug(SimPath path) {
    const bool cable = path == SimPath::Cable;
    if ((!cable && identity.receiverName.empty()) || IsPlugged(path)) {
        return false;
    }
    // The same interface layout as the keyboard's control interface: consumer control is
    // collection 3, the command collection 4.
    VirtualHidInterface control;
    control.name = cable ? identity.cableName : identity.receiverName;
    control.vendorId = identity.vendorId;
    control.productId = cable ? identity.cableProductId : identity.receiverProductId;
    control.versionNumber = kReleaseNumber;
    control.interfaceNumber = identity.interfaceNumber;
    const auto descriptor = identity.descriptor.empty() ? SimKeyboard::ControlInterfaceDescriptor()
                                                        : identity.descriptor;
    control.reportDescriptor.assign(descriptor.begin(), descriptor.end());
    const int handle = VirtualHidBus::Instance().Plug(control, ports[PathSlot(path)].get());
    if (handle < 0) {
        return false;
    }
    std::lock_guard lock(mutex);
    handles[PathSlot(path)] = handle;
    return true;
}

void SimPeripheralProduct::Unplug(SimPath path) {
    int handle = -1;
    {
        std::lock_guard lock(mutex);
        std::swap(handle, handles[PathSlot(path)]);
    }
    // Outside the lock: unplugging waits for requests in flight, which take it.
    if (handle >= 0) {
        VirtualHidBus::Instance().Unplug(handle);
    }
}

bool SimPeripheralProduct::IsPlugged(SimPath path) const {
    std::lock_guard lock(mutex);
    return handles[PathSlot(path)] >= 0;
}

void SimPeripheralProduct::SetLinked(bool isLinked) {
    std::lock_guard lock(mutex);
    linked = isLinked;
}

bool SimPeripheralProduct::IsLinked() const {
    std::lock_guard lock(mutex);
    return linked;
}

void SimPeripheralProduct::SendEvent(uint16_t value) {
    std::lock_guard lock(mutex);
    int handle = handles[PathSlot(SimPath::Cable)];
    if (handle < 0 && linked) {
        handle = handles[PathSlot(SimPath::Receiver)];
    }
    if (handle < 0) {
        return;
    }
    const std::array<uint8_t, SimKeyboard::kConsumerReportBytes> report = {
        SimKeyboard::kConsumerReportId, static_cast<uint8_t>(value & 0xFF),
        static_cast<uint8_t>(value >> 8)};
    VirtualHidBus::Instance().SendInputReport(handle, SimKeyboard::kConsumerCollection, report);
}

SimPeripheralMemory SimPeripheralProduct::Memory() const {
    std::lock_guard lock(mutex);
    return firmware.Memory();
}

void SimPeripheralProduct::EditMemory(const std::function<void(SimPeripheralMemory&)>& edit) {
    std::lock_guard lock(mutex);
    edit(firmware.Memory());
}

std::vector<Packet> SimPeripheralProduct::Requests() const {
    std::lock_guard lock(mutex);
    return {requests.begin(), requests.end()};
}

void SimPeripheralProduct::ClearRequests() {
    std::lock_guard lock(mutex);
    requests.clear();
}

std::vector<std::vector<uint8_t>> SimPeripheralProduct::OutputReports() const {
    std::lock_guard lock(mutex);
    return {outputReports.begin(), outputReports.end()};
}

void SimPeripheralProduct::ClearOutputReports() {
    std::lock_guard lock(mutex);
    outputReports.clear();
}

void SimPeripheralProduct::OnOutputReport(std::span<const uint8_t> report) {
    std::lock_guard lock(mutex);
    if (outputReports.size() == kRequestsKept) {
        outputReports.pop_front();
    }
    outputReports.emplace_back(report.begin(), report.end());
}

void SimPeripheralProduct::OnRequest(SimPath path, int handle, std::span<const uint8_t> report) {
    std::lock_guard lock(mutex);
    Packet request{};
    std::copy_n(report.begin(), std::min(report.size(), request.size()), request.begin());
    if (requests.size() == kRequestsKept) {
        requests.pop_front();
    }
    requests.push_back(request);

    const bool viaReceiver = path == SimPath::Receiver;
    Packet answer{};
    if (viaReceiver && (request[kCode] == kLinkQuery || !linked)) {
        // The receiver answers for itself: the link state, 0xFF while the product is linked.
        answer = SimPeripheralFirmware::Answer(request, SimPeripheralFirmware::kStatusOk);
        answer[kCode] = kLinkQuery;
        answer[kPayload] = linked ? 0xFF : 0x00;
        SimPeripheralFirmware::Seal(answer);
    } else {
        answer = firmware.Handle(request, viaReceiver);
    }
    VirtualHidBus::Instance().SendInputReport(handle, identity.commandCollection, answer);
}
