#include "hid/VirtualHidBus.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "hid/FileDescriptor.h"

namespace {

constexpr std::string_view kPathPrefix = "sim/";
// Like the kernel's hidraw buffer: a reader that falls behind loses the oldest reports.
constexpr size_t kMaxQueuedReports = 64;

using Clock = std::chrono::steady_clock;

std::string CollectionPath(const VirtualHidInterface& iface, size_t collection, size_t count) {
    char tags[64];
    std::snprintf(tags, sizeof tags, "#vid_%04x&pid_%04x&mi_%02x", iface.vendorId, iface.productId,
                  iface.interfaceNumber);
    std::string path = std::string(kPathPrefix) + iface.name + tags;
    if (count > 1) {
        char col[16];
        std::snprintf(col, sizeof col, "&col%02x", static_cast<unsigned>(collection & 0xFFFF));
        path += col;
    }
    return path;
}

struct QueuedReport {
    Clock::time_point readyAt;
    std::vector<uint8_t> bytes;
};

// One open connection's side of the bus, guarded by the bus mutex.
struct ConnectionState {
    int handle = 0;
    int collection = 0;  // 1-based
    HidOpenFlags flags;
    std::deque<QueuedReport> queue;
    bool gone = false;  // aborted, or its interface unplugged
    std::condition_variable wake;
};

thread_local int callbackHandle = -1;

}  // namespace

struct VirtualHidBus::State {
    struct Plugged {
        VirtualHidInterface iface;
        IVirtualHidProduct* product = nullptr;
        std::vector<HidTopLevelCollection> collections;
        std::vector<std::shared_ptr<ConnectionState>> connections;
        int callsInFlight = 0;
    };

    std::mutex mutex;
    std::condition_variable callsDone;
    std::map<int, Plugged> plugged;
    int nextHandle = 1;
    // Moves in the same locked step that changes `plugged`, so a listing made after reading
    // it never misses the change it counts.
    uint64_t changes = 0;
    // Readable after a change until ChangeCount empties it.
    FileDescriptor changeSignal{::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)};

    void Changed() {
        ++changes;
        const uint64_t one = 1;
        // A full counter is still readable, which is all a waiter needs.
        [[maybe_unused]] const ssize_t written = ::write(changeSignal.Get(), &one, sizeof one);
    }

    void Forget(const std::shared_ptr<ConnectionState>& connection) {
        auto found = plugged.find(connection->handle);
        if (found == plugged.end()) {
            return;
        }
        auto& list = found->second.connections;
        list.erase(std::remove(list.begin(), list.end(), connection), list.end());
    }
};

namespace {

class VirtualConnection : public IHidConnection {
public:
    VirtualConnection(std::shared_ptr<VirtualHidBus::State> busState,
                      std::shared_ptr<ConnectionState> connectionState,
                      const HidAttributes& deviceAttributes, const HidTopLevelCollection& topLevel)
        : state(std::move(busState)), connection(std::move(connectionState)) {
        attributes = deviceAttributes;
        collection = topLevel;
    }

    ~VirtualConnection() override {
        std::lock_guard lock(state->mutex);
        connection->gone = true;
        state->Forget(connection);
    }

    int Read(uint8_t* buffer, size_t length, size_t& got, int timeoutMs) override {
        got = 0;
        if (!connection->flags.readAccess) {
            return 0;
        }
        // A negative timeout waits without limit, as the Windows INFINITE (-1 as a signed value).
        const Clock::time_point deadline =
            timeoutMs < 0 ? Clock::time_point::max()
                          : Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::unique_lock lock(state->mutex);
        while (!connection->gone) {
            const Clock::time_point now = Clock::now();
            if (!connection->queue.empty() && connection->queue.front().readyAt <= now) {
                const std::vector<uint8_t>& bytes = connection->queue.front().bytes;
                got = std::min(length, bytes.size());
                std::memcpy(buffer, bytes.data(), got);
                connection->queue.pop_front();
                return 1;
            }
            if (now >= deadline) {
                return 0;
            }
            Clock::time_point until = deadline;
            if (!connection->queue.empty()) {
                until = std::min(until, connection->queue.front().readyAt);
            }
            if (until == Clock::time_point::max()) {
                connection->wake.wait(lock);
            } else {
                connection->wake.wait_until(lock, until);
            }
        }
        return 0;
    }

    int Write(const uint8_t* buffer, size_t length, size_t& written, int) override {
        written = 0;
        if (!connection->flags.writeAccess || length == 0 || !AcceptsOutput(buffer[0], length)) {
            return 0;
        }
        IVirtualHidProduct* product = nullptr;
        {
            std::lock_guard lock(state->mutex);
            auto found = state->plugged.find(connection->handle);
            if (connection->gone || found == state->plugged.end()) {
                return 0;
            }
            product = found->second.product;
            ++found->second.callsInFlight;
        }
        const int outer = callbackHandle;
        callbackHandle = connection->handle;
        product->OnOutputReport(connection->handle, connection->collection, {buffer, length});
        callbackHandle = outer;
        {
            std::lock_guard lock(state->mutex);
            auto found = state->plugged.find(connection->handle);
            if (found != state->plugged.end()) {
                --found->second.callsInFlight;
            }
        }
        state->callsDone.notify_all();
        written = length;
        return 1;
    }

    void Abort() override {
        {
            std::lock_guard lock(state->mutex);
            connection->gone = true;
        }
        connection->wake.notify_all();
    }

    // Handles are never reused, so a replugged interface is another one.
    bool IsCurrent() const override {
        std::lock_guard lock(state->mutex);
        return state->plugged.count(connection->handle) != 0;
    }
    std::string PlugIdentity() const override { return std::to_string(connection->handle); }

private:
    // An output report must carry one of the collection's output report ids (0 when it uses
    // none) and fit its output report length.
    bool AcceptsOutput(uint8_t reportId, size_t length) const {
        if (length > collection.outputReportByteLength) {
            return false;
        }
        return std::any_of(
            collection.fields.begin(), collection.fields.end(), [&](const HidReportField& field) {
                return field.type == HidReportType::Output && field.reportId == reportId;
            });
    }

    std::shared_ptr<VirtualHidBus::State> state;
    std::shared_ptr<ConnectionState> connection;
};

}  // namespace

VirtualHidBus& VirtualHidBus::Instance() {
    static VirtualHidBus bus;
    return bus;
}

VirtualHidBus::VirtualHidBus() : state(std::make_shared<State>()) {}

int VirtualHidBus::Plug(const VirtualHidInterface& iface, IVirtualHidProduct* product) {
    if (product == nullptr || iface.name.empty() || iface.name.find('#') != std::string::npos) {
        return -1;
    }
    HidDescriptorParse parsed = ParseReportDescriptor(iface.reportDescriptor);
    if (!parsed.Ok() || parsed.collections.empty()) {
        return -1;
    }
    std::lock_guard lock(state->mutex);
    for (const auto& [handle, entry] : state->plugged) {
        if (entry.iface.name == iface.name) {
            return -1;
        }
    }
    const int handle = state->nextHandle++;
    State::Plugged& entry = state->plugged[handle];
    entry.iface = iface;
    entry.product = product;
    entry.collections = std::move(parsed.collections);
    state->Changed();
    return handle;
}

void VirtualHidBus::Unplug(int handle) {
    std::unique_lock lock(state->mutex);
    auto found = state->plugged.find(handle);
    if (found == state->plugged.end()) {
        return;
    }
    for (const auto& connection : found->second.connections) {
        connection->gone = true;
        connection->wake.notify_all();
    }
    found->second.connections.clear();
    // The product may be destroyed once Unplug returns, so no write may still be calling it;
    // a product unplugging itself from inside its own callback is the one call not waited for.
    if (callbackHandle != handle) {
        state->callsDone.wait(lock, [&] {
            auto entry = state->plugged.find(handle);
            return entry == state->plugged.end() || entry->second.callsInFlight == 0;
        });
    }
    state->plugged.erase(handle);
    state->Changed();
}

bool VirtualHidBus::IsPlugged(int handle) const {
    std::lock_guard lock(state->mutex);
    return state->plugged.count(handle) != 0;
}

void VirtualHidBus::SendInputReport(int handle, int collection, std::span<const uint8_t> report,
                                    std::chrono::milliseconds delay) {
    std::lock_guard lock(state->mutex);
    auto found = state->plugged.find(handle);
    if (found == state->plugged.end()) {
        return;
    }
    const Clock::time_point readyAt = Clock::now() + delay;
    for (const auto& connection : found->second.connections) {
        if (connection->collection != collection || connection->gone) {
            continue;
        }
        if (connection->queue.size() >= kMaxQueuedReports) {
            connection->queue.pop_front();
        }
        connection->queue.push_back({readyAt, {report.begin(), report.end()}});
        connection->wake.notify_all();
    }
}

bool VirtualHidBus::EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) {
    std::lock_guard lock(state->mutex);
    for (const auto& [handle, entry] : state->plugged) {
        const size_t count = entry.collections.size();
        for (size_t index = 0; index < count; ++index) {
            HidInterfaceInfo info;
            info.path = CollectionPath(entry.iface, index + 1, count);
            info.attributes = {entry.iface.vendorId, entry.iface.productId,
                               entry.iface.versionNumber};
            info.interfaceNumber = entry.iface.interfaceNumber;
            info.collection = count > 1 ? static_cast<uint16_t>(index + 1) : 0;
            info.usagePage = entry.collections[index].usagePage;
            info.usage = entry.collections[index].usage;
            interfaces.push_back(std::move(info));
        }
    }
    return true;
}

std::optional<uint64_t> VirtualHidBus::ChangeCount() {
    std::lock_guard lock(state->mutex);
    uint64_t signalled = 0;
    [[maybe_unused]] const ssize_t drained =
        ::read(state->changeSignal.Get(), &signalled, sizeof signalled);
    return state->changes;
}

std::vector<int> VirtualHidBus::ChangeDescriptors() {
    if (state->changeSignal.Get() < 0) {
        return {};
    }
    return {state->changeSignal.Get()};
}

bool VirtualHidBus::Owns(const std::string& path) const {
    return path.compare(0, kPathPrefix.size(), kPathPrefix) == 0;
}

std::unique_ptr<IHidConnection> VirtualHidBus::Open(const std::string& path,
                                                    const HidOpenFlags& flags) {
    std::lock_guard lock(state->mutex);
    for (auto& [handle, entry] : state->plugged) {
        const size_t count = entry.collections.size();
        for (size_t index = 0; index < count; ++index) {
            if (CollectionPath(entry.iface, index + 1, count) != path) {
                continue;
            }
            auto connection = std::make_shared<ConnectionState>();
            connection->handle = handle;
            connection->collection = static_cast<int>(index + 1);
            connection->flags = flags;
            entry.connections.push_back(connection);
            const HidAttributes attributes{entry.iface.vendorId, entry.iface.productId,
                                           entry.iface.versionNumber};
            return std::make_unique<VirtualConnection>(state, std::move(connection), attributes,
                                                       entry.collections[index]);
        }
    }
    return nullptr;
}
