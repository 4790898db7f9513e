#include "sim/SimulatedProducts.h"

#include <charconv>
#include <functional>
#include <string_view>

#include "hid/VirtualHidBus.h"

namespace {

using Option = std::function<void(SimKeyboardProduct&, SimPath)>;

bool ParseCount(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// One OPTION of a product name; false when it is not one.
bool ParseOption(std::string_view text, Option& option) {
    using std::chrono::milliseconds;
    if (text == "unlinked") {
        option = [](SimKeyboardProduct& keyboard, SimPath) { keyboard.SetLinked(false); };
        return true;
    }
    const size_t equals = text.find('=');
    int value = 0;
    if (equals == std::string_view::npos || !ParseCount(text.substr(equals + 1), value)) {
        return false;
    }
    const std::string_view key = text.substr(0, equals);
    if (key == "latency") {
        option = [value](SimKeyboardProduct& k, SimPath p) {
            k.SetLatency(p, milliseconds(value));
        };
    } else if (key == "no-answer") {
        option = [value](SimKeyboardProduct& k, SimPath p) { k.DropAnswers(p, value); };
    } else if (key == "late") {
        option = [value](SimKeyboardProduct& k, SimPath p) {
            k.DelayAnswers(p, 1, milliseconds(value));
        };
    } else if (key == "mismatch") {
        option = [value](SimKeyboardProduct& k, SimPath p) { k.MismatchFirst(p, value); };
    } else {
        return false;
    }
    return true;
}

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
    const std::string statePath = colon == std::string::npos ? "" : spec.substr(colon + 1);
    if (colon != std::string::npos && statePath.empty()) {
        return false;
    }
    const std::string_view head = std::string_view(spec).substr(0, colon);
    const size_t comma = head.find(',');
    const std::vector<SimPath> paths = PathsOf(std::string(head.substr(0, comma)));
    if (paths.empty()) {
        return false;
    }
    std::vector<Option> options;
    for (size_t at = comma; at != std::string_view::npos;) {
        const size_t next = head.find(',', at + 1);
        Option option;
        if (!ParseOption(head.substr(at + 1, next == std::string_view::npos ? next : next - at - 1),
                         option)) {
            return false;
        }
        options.push_back(std::move(option));
        at = next;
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
        for (const Option& option : options) {
            option(*keyboard, path);
        }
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
