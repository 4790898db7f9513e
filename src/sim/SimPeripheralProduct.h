#pragma once
// A simulated mouse or mouse pad as a USB product: its firmware reachable on its cable and, for
// the mouse, through its 2.4 GHz receiver, each path plugged into VirtualHidBus. Through the
// receiver the product answers only while the radio link holds; the receiver itself answers the
// link query.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hid/VirtualHidBus.h"
#include "sim/SimKeyboardIdentity.h"
#include "sim/SimKeyboardProduct.h"
#include "sim/SimPeripheralFirmware.h"

struct SimPeripheralIdentity {
    std::string cableName;     // bus name of the cable path
    std::string receiverName;  // empty: the product has no receiver
    uint16_t vendorId = 0;
    uint16_t cableProductId = 0;
    uint16_t receiverProductId = 0;
    // The interface the command collection lives on; empty descriptor: the keyboard's control
    // interface layout.
    uint8_t interfaceNumber = SimKeyboard::kControlInterface;
    std::span<const uint8_t> descriptor;
    int commandCollection = SimKeyboard::kCommandCollection;
};

namespace SimPeripheral {

// Rows that make the simulated products' vendor and product numbers known, in the form of a
// device rows file.
const char* DeviceRowsText();
const SimPeripheralIdentity& MouseIdentity();
const SimPeripheralIdentity& MousePadIdentity();
// The headset: one interface whose single collection carries the command packets and the
// light reports (report 0xFF, 17 bytes).
const SimPeripheralIdentity& HeadsetIdentity();
constexpr uint8_t kHeadsetLightReportId = 0xFF;
constexpr size_t kHeadsetLightReportBytes = 17;

}  // namespace SimPeripheral

class SimPeripheralProduct {
public:
    SimPeripheralProduct(SimPeripheralIdentity identity, SimPeripheralMemory memory);
    ~SimPeripheralProduct();
    SimPeripheralProduct(const SimPeripheralProduct&) = delete;
    SimPeripheralProduct& operator=(const SimPeripheralProduct&) = delete;

    // False when the path is plugged already or the product has no such path.
    bool Plug(SimPath path);
    void Unplug(SimPath path);
    bool IsPlugged(SimPath path) const;

    void SetLinked(bool linked);
    bool IsLinked() const;

    // Reports an event value on the consumer-control collection: on the cable when plugged,
    // else through the receiver while linked.
    void SendEvent(uint16_t value);

    SimPeripheralMemory Memory() const;
    // Changes the memory in place, as another firmware or an earlier session would have left it.
    void EditMemory(const std::function<void(SimPeripheralMemory&)>& edit);
    // Requests that reached the product or its receiver, oldest first.
    std::vector<SimPeripheralFirmware::Packet> Requests() const;
    void ClearRequests();
    static constexpr size_t kRequestsKept = 4096;

    // Output reports other than command packets (the headset's light reports), oldest first;
    // as many as kRequestsKept.
    std::vector<std::vector<uint8_t>> OutputReports() const;
    void ClearOutputReports();

private:
    class Port;
    void OnRequest(SimPath path, int handle, std::span<const uint8_t> report);
    void OnOutputReport(std::span<const uint8_t> report);

    const SimPeripheralIdentity identity;
    mutable std::mutex mutex;
    SimPeripheralFirmware firmware;
    bool linked = true;
    int handles[2] = {-1, -1};
    std::deque<SimPeripheralFirmware::Packet> requests;
    std::deque<std::vector<uint8_t>> outputReports;
    std::unique_ptr<Port> ports[2];
};
