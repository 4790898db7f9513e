#include "sim/SimulatedProducts.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>

#include "hid/UsbDeviceRows.h"
#include "hid/VirtualHidBus.h"

namespace {

struct Option {
    std::function<void(SimKeyboardProduct&, SimPath)> apply;
    bool once = false;  // keyboard-wide: applied for the first path only
};

bool ParseCount(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// VALUE@MS: the keyboard reports VALUE (hexadecimal) MS after it is plugged.
bool ParseEvent(std::string_view text, Option& option) {
    const size_t at = text.find('@');
    uint16_t value = 0;
    int after = 0;
    if (at == std::string_view::npos || !ParseCount(text.substr(at + 1), after)) {
        return false;
    }
    const std::string_view hex = text.substr(0, at);
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (hex.empty() || error != std::errc() || end != hex.data() + hex.size()) {
        return false;
    }
    option.apply = [value, after](SimKeyboardProduct& keyboard, SimPath) {
        keyboard.ScheduleEvent(value, std::chrono::milliseconds(after));
    };
    option.once = true;
    return true;
}

// One OPTION of a product name; false when it is not one.
bool ParseOption(std::string_view text, Option& option) {
    using std::chrono::milliseconds;
    if (text == "unlinked") {
        option.apply = [](SimKeyboardProduct& keyboard, SimPath) { keyboard.SetLinked(false); };
        return true;
    }
    if (text.substr(0, 6) == "event=") {
        return ParseEvent(text.substr(6), option);
    }
    const size_t equals = text.find('=');
    int value = 0;
    if (equals == std::string_view::npos || !ParseCount(text.substr(equals + 1), value)) {
        return false;
    }
    const std::string_view key = text.substr(0, equals);
    if (key == "latency") {
        option.apply = [value](SimKeyboardProduct& k, SimPath p) {
            k.SetLatency(p, milliseconds(value));
        };
    } else if (key == "no-answer") {
        option.apply = [value](SimKeyboardProduct& k, SimPath p) { k.DropAnswers(p, value); };
    } else if (key == "late") {
        option.apply = [value](SimKeyboardProduct& k, SimPath p) {
            k.DelayAnswers(p, 1, milliseconds(value));
        };
    } else if (key == "mismatch") {
        option.apply = [value](SimKeyboardProduct& k, SimPath p) { k.MismatchFirst(p, value); };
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

struct ParsedRequest {
    std::vector<SimPath> paths;
    std::vector<Option> options;
    std::string statePath;
};

std::optional<ParsedRequest> ParseRequest(const std::string& request) {
    const size_t colon = request.find(':');
    ParsedRequest parsed;
    parsed.statePath = colon == std::string::npos ? "" : request.substr(colon + 1);
    if (colon != std::string::npos && parsed.statePath.empty()) {
        return std::nullopt;
    }
    const std::string_view head = std::string_view(request).substr(0, colon);
    const size_t comma = head.find(',');
    parsed.paths = PathsOf(std::string(head.substr(0, comma)));
    if (parsed.paths.empty()) {
        return std::nullopt;
    }
    for (size_t at = comma; at != std::string_view::npos;) {
        const size_t next = head.find(',', at + 1);
        Option option;
        if (!ParseOption(head.substr(at + 1, next == std::string_view::npos ? next : next - at - 1),
                         option)) {
            return std::nullopt;
        }
        parsed.options.push_back(std::move(option));
        at = next;
    }
    return parsed;
}

// The simulated products a request can name; a request plugs paths of one of them.
enum class Product { Keyboard, Mouse, MousePad, Headset };

std::vector<SimPath> PeripheralPathsOf(std::string_view name) {
    if (name == "mouse-wired" || name == "mousepad" || name == "headset") {
        return {SimPath::Cable};
    }
    if (name == "mouse-receiver") {
        return {SimPath::Receiver};
    }
    if (name == "mouse-both") {
        return {SimPath::Cable, SimPath::Receiver};
    }
    return {};
}

struct ParsedPeripheral {
    Product product = Product::Mouse;
    std::vector<SimPath> paths;
    bool unlinked = false;
};

// NAME[,unlinked] for the mouse and the pad, which keep no state file.
std::optional<ParsedPeripheral> ParsePeripheral(const std::string& request) {
    const size_t comma = request.find(',');
    const std::string name = request.substr(0, comma);
    const std::string options = comma == std::string::npos ? "" : request.substr(comma + 1);
    ParsedPeripheral parsed;
    parsed.paths = PeripheralPathsOf(name);
    if (parsed.paths.empty() || (!options.empty() && options != "unlinked")) {
        return std::nullopt;
    }
    parsed.product = name == "mousepad"  ? Product::MousePad
                     : name == "headset" ? Product::Headset
                                         : Product::Mouse;
    parsed.unlinked = !options.empty();
    return parsed;
}

// The simulated mouse and pad are known to the table through the same rows a data file adds.
void MakeSimulatedPeripheralsKnown() {
    static std::once_flag once;
    std::call_once(once, [] {
        const DeviceRowsLoad load = ParseDeviceRows(SimPeripheral::DeviceRowsText(),
                                                    "simulated products", UsbDeviceTable());
        AppendUsbDeviceRows(load.rows);
    });
}

// replug=MS and unplug=MS, which every name takes.
struct PlugSchedule {
    int replugMs = 0;
    int unplugMs = 0;
};

// Takes the schedule options out of `request`; nullopt when one of them is malformed.
std::optional<std::string> TakeSchedule(const std::string& request, PlugSchedule& schedule) {
    const size_t colon = request.find(':');
    const std::string head = request.substr(0, colon);
    std::string kept;
    for (size_t at = 0; at <= head.size();) {
        const size_t comma = std::min(head.find(',', at), head.size());
        const std::string_view part = std::string_view(head).substr(at, comma - at);
        int* target = nullptr;
        if (at > 0 && part.substr(0, 7) == "replug=") {
            target = &schedule.replugMs;
        } else if (at > 0 && part.substr(0, 7) == "unplug=") {
            target = &schedule.unplugMs;
        }
        if (target == nullptr) {
            kept += (kept.empty() ? "" : ",") + std::string(part);
        } else if (!ParseCount(part.substr(7), *target) || *target == 0) {
            return std::nullopt;
        }
        at = comma + 1;
    }
    if (schedule.replugMs != 0 && schedule.unplugMs != 0) {
        return std::nullopt;
    }
    return colon == std::string::npos ? kept : kept + request.substr(colon);
}

std::string NameOf(const std::string& request) {
    return request.substr(0, request.find_first_of(",:"));
}

// The product a name reaches: paths of one product unplug and replug together.
std::string_view ProductOf(std::string_view name) {
    if (name.substr(0, 9) == "keyboard-") {
        return "keyboard";
    }
    if (name == "mousepad" || name == "headset") {
        return name;
    }
    return "mouse";
}

}  // namespace

// Unplugs the paths of one request on time and, for replug, plugs them back, until stopped.
class SimulatedProducts::PlugCycle {
public:
    PlugCycle(SimulatedProducts& owner, std::string plugRequest, std::chrono::milliseconds every,
              bool again)
        : products(owner),
          request(std::move(plugRequest)),
          name(NameOf(request)),
          period(every),
          repeat(again),
          thread([this](const std::stop_token& stop) { Run(stop); }) {}

    const std::string& Name() const { return name; }

private:
    void Run(const std::stop_token& stop) {
        std::mutex lock;
        std::condition_variable_any wake;
        bool plugged = true;
        do {
            std::unique_lock guard(lock);
            wake.wait_for(guard, stop, period, [] { return false; });
            if (stop.stop_requested()) {
                return;
            }
            guard.unlock();
            if (plugged) {
                products.UnplugNow(name);
            } else {
                products.PlugNow(request);
            }
            plugged = !plugged;
        } while (repeat);
    }

    SimulatedProducts& products;
    const std::string request;
    const std::string name;
    const std::chrono::milliseconds period;
    const bool repeat;
    std::jthread thread;  // last: it runs on the members above
};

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

void SimulatedProducts::StopCycles(const std::string& name) {
    std::vector<std::unique_ptr<PlugCycle>> stopping;
    {
        std::lock_guard lock(cyclesMutex);
        auto ends = [&name](const std::unique_ptr<PlugCycle>& cycle) {
            return name.empty() || ProductOf(cycle->Name()) == ProductOf(name);
        };
        auto keep = std::stable_partition(cycles.begin(), cycles.end(),
                                          [&ends](const auto& cycle) { return !ends(cycle); });
        std::move(keep, cycles.end(), std::back_inserter(stopping));
        cycles.erase(keep, cycles.end());
    }
    // Joined here, outside both locks: a cycle may be plugging right now.
}

std::vector<std::string> SimulatedProducts::Names() {
    return {"keyboard-wired", "keyboard-receiver", "keyboard-both", "mouse-wired",
            "mouse-receiver", "mouse-both",        "mousepad",      "headset"};
}

std::vector<std::string> SimulatedProducts::OptionNames() {
    return {"unlinked", "latency", "no-answer", "late", "mismatch", "event", "replug", "unplug"};
}

bool SimulatedProducts::PlugPeripheral(const std::string& request) {
    const std::optional<ParsedPeripheral> parsed = ParsePeripheral(request);
    if (!parsed) {
        return false;
    }
    const std::vector<SimPath>& paths = parsed->paths;
    MakeSimulatedPeripheralsKnown();
    std::lock_guard lock(mutex);
    const bool pad = parsed->product == Product::MousePad;
    const bool headsetProduct = parsed->product == Product::Headset;
    std::unique_ptr<SimPeripheralProduct>& product =
        pad ? mousePad : (headsetProduct ? headset : mouse);
    if (!product) {
        // The headset keeps its lighting in the same block layout as the pad.
        product = std::make_unique<SimPeripheralProduct>(
            pad ? SimPeripheral::MousePadIdentity()
                : (headsetProduct ? SimPeripheral::HeadsetIdentity()
                                  : SimPeripheral::MouseIdentity()),
            pad || headsetProduct ? SimPeripheralMemory::MousePad() : SimPeripheralMemory::Mouse());
    }
    for (SimPath path : paths) {
        if (product->IsPlugged(path)) {
            return false;
        }
    }
    if (parsed->unlinked) {
        product->SetLinked(false);
    }
    for (SimPath path : paths) {
        if (!product->Plug(path)) {
            for (SimPath plugged : paths) {
                product->Unplug(plugged);
            }
            return false;
        }
    }
    return true;
}

bool SimulatedProducts::IsValidRequest(const std::string& request) {
    PlugSchedule schedule;
    const std::optional<std::string> plain = TakeSchedule(request, schedule);
    return plain && (ParseRequest(*plain).has_value() || ParsePeripheral(*plain).has_value());
}

bool SimulatedProducts::CanPlugTogether(const std::vector<std::string>& requests) {
    std::vector<std::pair<Product, SimPath>> taken;
    for (const std::string& scheduled : requests) {
        PlugSchedule schedule;
        const std::string request = TakeSchedule(scheduled, schedule).value_or("");
        Product product = Product::Keyboard;
        std::vector<SimPath> paths;
        if (const std::optional<ParsedRequest> keyboardRequest = ParseRequest(request)) {
            paths = keyboardRequest->paths;
        } else if (const std::optional<ParsedPeripheral> peripheral = ParsePeripheral(request)) {
            product = peripheral->product;
            paths = peripheral->paths;
        } else {
            return false;
        }
        for (SimPath path : paths) {
            const std::pair key{product, path};
            if (std::find(taken.begin(), taken.end(), key) != taken.end()) {
                return false;
            }
            taken.push_back(key);
        }
    }
    return true;
}

bool SimulatedProducts::Plug(const std::string& request) {
    PlugSchedule schedule;
    const std::optional<std::string> plain = TakeSchedule(request, schedule);
    if (!plain || !PlugNow(*plain)) {
        return false;
    }
    const int every = schedule.replugMs != 0 ? schedule.replugMs : schedule.unplugMs;
    if (every != 0) {
        std::lock_guard lock(cyclesMutex);
        cycles.push_back(std::make_unique<PlugCycle>(
            *this, *plain, std::chrono::milliseconds(every), schedule.replugMs != 0));
    }
    return true;
}

bool SimulatedProducts::PlugNow(const std::string& request) {
    if (ParsePeripheral(request)) {
        return PlugPeripheral(request);
    }
    std::optional<ParsedRequest> parsed = ParseRequest(request);
    if (!parsed) {
        return false;
    }
    const std::vector<SimPath>& paths = parsed->paths;
    const std::vector<Option>& options = parsed->options;
    const std::string& statePath = parsed->statePath;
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
            if (!option.once || path == paths.front()) {
                option.apply(*keyboard, path);
            }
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
    StopCycles(name);
    UnplugNow(name);
}

void SimulatedProducts::UnplugNow(const std::string& name) {
    std::lock_guard lock(mutex);
    SimPeripheralProduct* peripheral = name == "mousepad"  ? mousePad.get()
                                       : name == "headset" ? headset.get()
                                                           : mouse.get();
    if (SimPeripheralProduct* product = peripheral) {
        for (SimPath path : PeripheralPathsOf(name)) {
            product->Unplug(path);
        }
    }
    if (!keyboard) {
        return;
    }
    for (SimPath path : PathsOf(name)) {
        keyboard->Unplug(path);
    }
}

void SimulatedProducts::UnplugAll() {
    StopCycles("");
    std::unique_ptr<SimKeyboardProduct> leaving;
    std::unique_ptr<SimPeripheralProduct> leavingMouse;
    std::unique_ptr<SimPeripheralProduct> leavingPad;
    std::unique_ptr<SimPeripheralProduct> leavingHeadset;
    {
        std::lock_guard lock(mutex);
        leaving.swap(keyboard);
        leavingMouse.swap(mouse);
        leavingPad.swap(mousePad);
        leavingHeadset.swap(headset);
    }
}

SimPeripheralProduct* SimulatedProducts::Mouse() {
    std::lock_guard lock(mutex);
    return mouse.get();
}

SimPeripheralProduct* SimulatedProducts::MousePad() {
    std::lock_guard lock(mutex);
    return mousePad.get();
}

SimKeyboardProduct* SimulatedProducts::Keyboard() {
    std::lock_guard lock(mutex);
    return keyboard.get();
}

SimPeripheralProduct* SimulatedProducts::Headset() {
    std::lock_guard lock(mutex);
    return headset.get();
}
