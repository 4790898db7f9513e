#include "sim/SimKeyboardProduct.h"

#include <algorithm>
#include <array>

#include "sim/SimKeyboardIdentity.h"
#include "sim/SimPacketLayout.h"

using namespace SimPacketLayout;

namespace {

using Packet = SimKeyboardFirmware::Packet;

constexpr uint8_t kStreamLighting = 0x12;
constexpr uint8_t kWritePagedBlock = 0x0B;

SimKeyboardMemory InitialMemory(const std::string& statePath) {
    SimKeyboardMemory memory = SimKeyboardMemory::Factory();
    if (!statePath.empty()) {
        memory.RestoreFrom(statePath);
    }
    return memory;
}

}  // namespace

class SimKeyboardProduct::Port : public IVirtualHidProduct {
public:
    Port(SimKeyboardProduct& product, SimPath which) : owner(product), path(which) {}
    void OnOutputReport(int handle, int collection, std::span<const uint8_t> report) override {
        if (collection == SimKeyboard::kCommandCollection) {
            owner.OnRequest(path, handle, report);
        }
    }

private:
    SimKeyboardProduct& owner;
    const SimPath path;
};

SimKeyboardProduct::SimKeyboardProduct(std::string statePathIn)
    : statePath(std::move(statePathIn)), firmware(InitialMemory(statePath)) {
    paths[PathSlot(SimPath::Receiver)].latency = kReceiverLatency;
    ports[PathSlot(SimPath::Cable)] = std::make_unique<Port>(*this, SimPath::Cable);
    ports[PathSlot(SimPath::Receiver)] = std::make_unique<Port>(*this, SimPath::Receiver);
}

SimKeyboardProduct::~SimKeyboardProduct() {
    if (timer.joinable()) {
        timer.request_stop();
        timer.join();
    }
    Unplug(SimPath::Cable);
    Unplug(SimPath::Receiver);
    std::lock_guard lock(mutex);
    Persist();
}

bool SimKeyboardProduct::Plug(SimPath path) {
    if (IsPlugged(path)) {
        return false;
    }
    const bool cable = path == SimPath::Cable;
    VirtualHidInterface control;
    control.name = cable ? kCableName : kReceiverName;
    control.vendorId = SimKeyboard::kVendorId;
    control.productId = cable ? SimKeyboard::kWiredProductId : SimKeyboard::kReceiverProductId;
    control.versionNumber = SimKeyboard::kReleaseNumber;
    control.interfaceNumber = SimKeyboard::kControlInterface;
    const auto controlDescriptor = SimKeyboard::ControlInterfaceDescriptor();
    control.reportDescriptor.assign(controlDescriptor.begin(), controlDescriptor.end());

    VirtualHidInterface boot = control;
    boot.name = control.name + "-boot";
    boot.interfaceNumber = SimKeyboard::kKeyboardInterface;
    const auto bootDescriptor = SimKeyboard::KeyboardInterfaceDescriptor();
    boot.reportDescriptor.assign(bootDescriptor.begin(), bootDescriptor.end());

    std::vector<int> handles;
    for (const VirtualHidInterface* iface : {&boot, &control}) {
        const int handle = VirtualHidBus::Instance().Plug(*iface, ports[PathSlot(path)].get());
        if (handle < 0) {
            for (int plugged : handles) {
                VirtualHidBus::Instance().Unplug(plugged);
            }
            return false;
        }
        handles.push_back(handle);
    }
    std::lock_guard lock(mutex);
    paths[PathSlot(path)].handles = std::move(handles);
    return true;
}

void SimKeyboardProduct::Unplug(SimPath path) {
    std::vector<int> handles;
    {
        std::lock_guard lock(mutex);
        handles.swap(paths[PathSlot(path)].handles);
    }
    // Outside the lock: unplugging waits for requests in flight, which take it.
    for (int handle : handles) {
        VirtualHidBus::Instance().Unplug(handle);
    }
}

bool SimKeyboardProduct::IsPlugged(SimPath path) const {
    std::lock_guard lock(mutex);
    return !paths[PathSlot(path)].handles.empty();
}

void SimKeyboardProduct::SetLinked(bool isLinked) {
    std::lock_guard lock(mutex);
    linked = isLinked;
}

bool SimKeyboardProduct::IsLinked() const {
    std::lock_guard lock(mutex);
    return linked;
}

void SimKeyboardProduct::SetLatency(SimPath path, std::chrono::milliseconds latency) {
    std::lock_guard lock(mutex);
    paths[PathSlot(path)].latency = latency;
}

void SimKeyboardProduct::DropAnswers(SimPath path, int count) {
    std::lock_guard lock(mutex);
    paths[PathSlot(path)].faults.drop = count;
}

void SimKeyboardProduct::DelayAnswers(SimPath path, int count, std::chrono::milliseconds extra) {
    std::lock_guard lock(mutex);
    paths[PathSlot(path)].faults.late = count;
    paths[PathSlot(path)].faults.lateBy = extra;
}

void SimKeyboardProduct::MismatchFirst(SimPath path, int count) {
    std::lock_guard lock(mutex);
    paths[PathSlot(path)].faults.mismatch = count;
}

void SimKeyboardProduct::OnRequest(SimPath path, int handle, std::span<const uint8_t> report) {
    std::lock_guard lock(mutex);
    PathState& state = paths[PathSlot(path)];
    Packet request{};
    std::copy_n(report.begin(), std::min(report.size(), request.size()), request.begin());
    if (requests.size() == kRequestsKept) {
        requests.pop_front();
    }
    requests.push_back(request);
    ++requestCount;

    Packet answer{};
    const bool viaReceiver = path == SimPath::Receiver;
    if (viaReceiver && request[kCode] == kLinkQuery) {
        // The receiver answers this itself: 0xFF while the keyboard is linked.
        answer = SimKeyboardFirmware::Answer(request, SimKeyboardFirmware::kStatusOk);
        answer[kPayload] = linked ? 0xFF : 0x00;
    } else if (viaReceiver && !linked) {
        answer = SimKeyboardFirmware::Answer(request, SimKeyboardFirmware::kStatusOk);
        answer[kCode] = kLinkQuery;
        answer[kPayload] = 0x00;
    } else {
        answer = firmware.Handle(request, viaReceiver);
        if (request[kCode] == kStreamLighting) {
            ++livePackets;
        }
        // Saved when a write sequence ends, and at once for a write outside one, so that a
        // program that is killed loses nothing it finished writing.
        if (firmware.Dirty() && !firmware.InTransfer()) {
            Persist();
        }
    }

    if (state.faults.drop > 0) {
        --state.faults.drop;
        return;
    }
    std::chrono::milliseconds delay = state.latency;
    if (state.faults.late > 0) {
        --state.faults.late;
        delay += state.faults.lateBy;
    }
    if (state.faults.mismatch > 0) {
        --state.faults.mismatch;
        // What a stray answer looks like in practice: the answer to a lighting packet.
        Packet stray = answer;
        stray[kCode] = request[kCode] == kStreamLighting ? kWritePagedBlock : kStreamLighting;
        VirtualHidBus::Instance().SendInputReport(handle, SimKeyboard::kCommandCollection, stray,
                                                  delay);
    }
    VirtualHidBus::Instance().SendInputReport(handle, SimKeyboard::kCommandCollection, answer,
                                              delay);
}

std::optional<int> SimKeyboardProduct::EventHandle(std::chrono::milliseconds& latency) const {
    for (SimPath path : {SimPath::Cable, SimPath::Receiver}) {
        const PathState& state = paths[PathSlot(path)];
        if (state.handles.size() == 2 && (path == SimPath::Cable || linked)) {
            latency = state.latency;
            return state.handles[1];
        }
    }
    return std::nullopt;
}

void SimKeyboardProduct::SendEvent(uint16_t value) {
    std::lock_guard lock(mutex);
    std::chrono::milliseconds latency{0};
    const std::optional<int> handle = EventHandle(latency);
    if (!handle) {
        return;
    }
    const std::array<uint8_t, SimKeyboard::kConsumerReportBytes> report = {
        SimKeyboard::kConsumerReportId, static_cast<uint8_t>(value & 0xFF),
        static_cast<uint8_t>(value >> 8)};
    VirtualHidBus::Instance().SendInputReport(*handle, SimKeyboard::kConsumerCollection, report,
                                              latency);
}

void SimKeyboardProduct::ScheduleEvent(uint16_t value, std::chrono::milliseconds after) {
    {
        std::lock_guard lock(mutex);
        timedEvents.push_back({std::chrono::steady_clock::now() + after, value});
        if (!timer.joinable()) {
            timer = std::jthread([this](std::stop_token stop) { RunTimer(stop); });
        }
    }
    timerWake.notify_all();
}

void SimKeyboardProduct::RunTimer(std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        if (timedEvents.empty()) {
            timerWake.wait(lock, stop, [this] { return !timedEvents.empty(); });
            continue;
        }
        auto next = std::min_element(
            timedEvents.begin(), timedEvents.end(),
            [](const TimedEvent& a, const TimedEvent& b) { return a.due < b.due; });
        const auto due = next->due;
        if (std::chrono::steady_clock::now() < due) {
            timerWake.wait_until(lock, stop, due, [] { return false; });
            continue;
        }
        const uint16_t value = next->value;
        timedEvents.erase(next);
        lock.unlock();
        SendEvent(value);
        lock.lock();
    }
}

void SimKeyboardProduct::PressKey(uint8_t code) {
    SendEvent(static_cast<uint16_t>(0x0500 | code));
    SendEvent(static_cast<uint16_t>(0x0600 | code));
}

void SimKeyboardProduct::SwitchProfile(uint8_t profile) {
    const auto number = static_cast<uint8_t>(profile % SimKeyboardMemory::kProfiles);
    {
        std::lock_guard lock(mutex);
        firmware.Memory().config[0] = number;
        Persist();
    }
    SendEvent(0x0402);
    SendEvent(static_cast<uint16_t>(0x1000 | number));
}

void SimKeyboardProduct::ChangeBrightness(uint8_t level) {
    {
        std::lock_guard lock(mutex);
        SimKeyboardMemory& memory = firmware.Memory();
        memory.Record(memory.config[0] % SimKeyboardMemory::kProfiles)[2] = level;
        Persist();
    }
    SendEvent(0x0401);
}

void SimKeyboardProduct::ChangeMode(uint8_t mode) {
    {
        std::lock_guard lock(mutex);
        SimKeyboardMemory& memory = firmware.Memory();
        memory.Record(memory.config[0] % SimKeyboardMemory::kProfiles)[1] = mode;
        Persist();
    }
    SendEvent(0x0401);
}

void SimKeyboardProduct::EditMemory(const std::function<void(SimKeyboardMemory&)>& edit) {
    std::lock_guard lock(mutex);
    edit(firmware.Memory());
}

uint64_t SimKeyboardProduct::LivePackets() const {
    std::lock_guard lock(mutex);
    return livePackets;
}

void SimKeyboardProduct::SetBattery(uint8_t percent) {
    std::lock_guard lock(mutex);
    firmware.Memory().status[SimKeyboardMemory::kStatusBattery] = percent;
}

SimKeyboardMemory SimKeyboardProduct::Memory() const {
    std::lock_guard lock(mutex);
    return firmware.Memory();
}

bool SimKeyboardProduct::HostLighting() const {
    std::lock_guard lock(mutex);
    return firmware.HostLighting();
}

uint64_t SimKeyboardProduct::RequestCount() const {
    std::lock_guard lock(mutex);
    return requestCount;
}

std::vector<SimKeyboardFirmware::Packet> SimKeyboardProduct::Requests() const {
    std::lock_guard lock(mutex);
    return {requests.begin(), requests.end()};
}

void SimKeyboardProduct::Persist() {
    if (statePath.empty()) {
        return;
    }
    firmware.Memory().SaveTo(statePath);
    firmware.ClearDirty();
}
