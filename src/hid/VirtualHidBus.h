#pragma once
// The process-wide bus that simulated products plug into. Each plugged interface appears to
// CHidDevice like a hidraw node: one path per top-level collection of its report descriptor,
// e.g. "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04". Every opened connection has its own
// queue of input reports, filled only with reports of the collection it was opened on.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hid/HidBackend.h"

struct VirtualHidInterface {
    std::string name;  // unique on the bus, e.g. "keyboard-wired"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    uint8_t interfaceNumber = 0;
    std::vector<uint8_t> reportDescriptor;
};

// The simulated product's side of a plugged interface.
class IVirtualHidProduct {
public:
    virtual ~IVirtualHidProduct() = default;
    // Called on the writer's thread for every output report written to one of the interface's
    // collections (`collection` counts from 1 in descriptor order). The product answers with
    // VirtualHidBus::SendInputReport, from this call or later from any thread.
    virtual void OnOutputReport(int handle, int collection, std::span<const uint8_t> report) = 0;
};

class VirtualHidBus : public IHidBackend {
public:
    static VirtualHidBus& Instance();

    // Plugs an interface in; the product must stay alive until Unplug. Returns its handle, or
    // -1 when the name is taken or the descriptor does not parse.
    int Plug(const VirtualHidInterface& iface, IVirtualHidProduct* product);
    // Unplugs it: waiting reads and writes on its connections fail at once, later ones fail.
    void Unplug(int handle);
    bool IsPlugged(int handle) const;

    // Queues an input report for every connection opened on that collection, readable once
    // `delay` has passed (a simulated path latency).
    void SendInputReport(int handle, int collection, std::span<const uint8_t> report,
                         std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) override;
    bool Owns(const std::string& path) const override;
    std::unique_ptr<IHidConnection> Open(const std::string& path,
                                         const HidOpenFlags& flags) override;
    // Grows with every plug and unplug.
    std::optional<uint64_t> ChangeCount() override;
    std::vector<int> ChangeDescriptors() override;

    struct State;

private:
    VirtualHidBus();
    std::shared_ptr<State> state;
};
