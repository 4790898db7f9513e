#include "sim/SimulatedProducts.h"

#include "hid/VirtualHidBus.h"

namespace {

std::vector<SimPath> PathsOf(const std::string& name) {
    if (name == "keyboard-wired") {
        return {SimPath::Cable};
    }
    if (name == "keyboard-receiver") {
        return {SimPath::Receiver};
    }
    if (name == "keyboard-both") {
        return {SimPath::Cable, SimPath::Receiver};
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

bool SimulatedProducts::Plug(const std::string& spec) {
    const size_t colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const std::string statePath = colon == std::string::npos ? "" : spec.substr(colon + 1);
    const std::vector<SimPath> paths = PathsOf(name);
    if (paths.empty() || (colon != std::string::npos && statePath.empty())) {
        return false;
    }
    std::lock_guard lock(mutex);
    if (!keyboard) {
        keyboard = std::make_unique<SimKeyboardProduct>(statePath);
    }
    for (SimPath path : paths) {
        if (keyboard->IsPlugged(path)) {
            return false;
        }
    }
    for (SimPath path : paths) {
        if (!keyboard->Plug(path)) {
            for (SimPath plugged : paths) {
                keyboard->Unplug(plugged);
            }
            return false;
        }
    }
    return true;
}

void SimulatedProducts::Unplug(const std::string& name) {
    std::lock_guard lock(mutex);
    if (!keyboard) {
        return;
    }
    for (SimPath path : PathsOf(name)) {
        keyboard->Unplug(path);
    }
}

void SimulatedProducts::UnplugAll() {
    std::unique_ptr<SimKeyboardProduct> leaving;
    {
        std::lock_guard lock(mutex);
        leaving.swap(keyboard);
    }
}

SimKeyboardProduct* SimulatedProducts::Keyboard() {
    std::lock_guard lock(mutex);
    return keyboard.get();
}
