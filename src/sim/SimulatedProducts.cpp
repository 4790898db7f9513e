#include "sim/SimulatedProducts.h"

#include <algorithm>

#include "hid/VirtualHidBus.h"
#include "sim/SimKeyboardIdentity.h"

// One USB connection of the keyboard (cable or receiver) with its two HID interfaces. It has
// the keyboard's identity only: output reports are accepted and left unanswered.
class SimulatedProducts::PluggedProduct : public IVirtualHidProduct {
public:
    PluggedProduct(const std::string& busName, uint16_t productId) {
        VirtualHidInterface control;
        control.name = busName;
        control.vendorId = SimKeyboard::kVendorId;
        control.productId = productId;
        control.versionNumber = SimKeyboard::kReleaseNumber;
        control.interfaceNumber = SimKeyboard::kControlInterface;
        const auto controlDescriptor = SimKeyboard::ControlInterfaceDescriptor();
        control.reportDescriptor.assign(controlDescriptor.begin(), controlDescriptor.end());

        VirtualHidInterface keyboard = control;
        keyboard.name = busName + "-boot";
        keyboard.interfaceNumber = SimKeyboard::kKeyboardInterface;
        const auto keyboardDescriptor = SimKeyboard::KeyboardInterfaceDescriptor();
        keyboard.reportDescriptor.assign(keyboardDescriptor.begin(), keyboardDescriptor.end());

        for (const VirtualHidInterface* iface : {&keyboard, &control}) {
            const int handle = VirtualHidBus::Instance().Plug(*iface, this);
            if (handle < 0) {
                Unplug();
                return;
            }
            handles.push_back(handle);
        }
    }

    ~PluggedProduct() override { Unplug(); }

    bool IsPlugged() const { return handles.size() == 2; }

    void OnOutputReport(int, int, std::span<const uint8_t>) override {}

private:
    void Unplug() {
        for (int handle : handles) {
            VirtualHidBus::Instance().Unplug(handle);
        }
        handles.clear();
    }

    std::vector<int> handles;
};

namespace {

struct Connection {
    const char* busName;
    uint16_t productId;
};

std::vector<Connection> ConnectionsOf(const std::string& name) {
    const Connection wired{"keyboard-wired", SimKeyboard::kWiredProductId};
    const Connection receiver{"keyboard-receiver", SimKeyboard::kReceiverProductId};
    if (name == "keyboard-wired") {
        return {wired};
    }
    if (name == "keyboard-receiver") {
        return {receiver};
    }
    if (name == "keyboard-both") {
        return {wired, receiver};
    }
    return {};
}

}  // namespace

SimulatedProducts& SimulatedProducts::Instance() {
    static SimulatedProducts products;
    return products;
}

// The bus is made first so that it outlives the products, which unplug from it when the
// program ends.
SimulatedProducts::SimulatedProducts() {
    VirtualHidBus::Instance();
}

SimulatedProducts::~SimulatedProducts() {
    UnplugAll();
}

std::vector<std::string> SimulatedProducts::Names() {
    return {"keyboard-wired", "keyboard-receiver", "keyboard-both"};
}

bool SimulatedProducts::Plug(const std::string& name) {
    const std::vector<Connection> connections = ConnectionsOf(name);
    if (connections.empty()) {
        return false;
    }
    std::lock_guard lock(mutex);
    if (plugged.count(name) != 0) {
        return false;
    }
    std::vector<std::unique_ptr<PluggedProduct>> products;
    for (const Connection& connection : connections) {
        auto product = std::make_unique<PluggedProduct>(connection.busName, connection.productId);
        if (!product->IsPlugged()) {
            return false;  // the products made so far unplug as they go
        }
        products.push_back(std::move(product));
    }
    plugged[name] = std::move(products);
    return true;
}

void SimulatedProducts::Unplug(const std::string& name) {
    std::vector<std::unique_ptr<PluggedProduct>> leaving;
    {
        std::lock_guard lock(mutex);
        auto found = plugged.find(name);
        if (found == plugged.end()) {
            return;
        }
        leaving = std::move(found->second);
        plugged.erase(found);
    }
}

void SimulatedProducts::UnplugAll() {
    std::map<std::string, std::vector<std::unique_ptr<PluggedProduct>>> leaving;
    {
        std::lock_guard lock(mutex);
        leaving.swap(plugged);
    }
}
