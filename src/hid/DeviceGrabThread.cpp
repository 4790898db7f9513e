#include "hid/DeviceGrabThread.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include <optional>

#include "hid/CHidDevice.h"
#include "platform/DebugLog.h"

DeviceGrabThread::DeviceGrabThread(DeviceList& deviceList, IDeviceGrabSink& grabSink,
                                   IHidBackend& hidBackend, std::chrono::milliseconds pollInterval,
                                   std::chrono::milliseconds fullLookInterval)
    : list(deviceList),
      sink(grabSink),
      backend(hidBackend),
      interval(pollInterval),
      lookInterval(fullLookInterval) {}

DeviceGrabThread::~DeviceGrabThread() {
    Stop();
}

bool DeviceGrabThread::Start() {
    if (thread.joinable()) {
        return false;
    }
    stopSignal = FileDescriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    completedScans.store(0);
    thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

void DeviceGrabThread::Stop() {
    if (!thread.joinable()) {
        return;
    }
    thread.request_stop();
    wake.notify_all();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSignal.Get(), &one, sizeof one);
    thread.join();
}

void DeviceGrabThread::Run(const std::stop_token& stop) {
    ::pthread_setname_np(::pthread_self(), "dev-grab");
    using Clock = std::chrono::steady_clock;
    bool firstScanReported = false;
    bool listingFailed = false;
    // The change count the last look started from, unless the next wake must look anyway.
    bool mustLook = true;
    uint64_t lookedAt = 0;
    Clock::time_point lastLook;
    while (!stop.stop_requested()) {
        // Taken before looking, so a change during the look makes the next wake look again.
        // A device that goes, or comes back at the same path as another plug, takes its node
        // away and makes a new one, which moves the count: a wake without a move has nothing
        // to claim and nothing to lose.
        const std::optional<uint64_t> changes = backend.ChangeCount();
        const Clock::time_point now = Clock::now();
        const bool look =
            mustLook || !changes || *changes != lookedAt || now - lastLook >= lookInterval;
        if (look) {
            mustLook = false;
            lookedAt = changes.value_or(0);
            lastLook = now;
        }
        // With only unreachable rows free a listing could claim nothing, so it is skipped.
        if (look && !list.AllReachableEntriesConnected()) {
            const bool listed = Scan(stop);
            if (!listed && !listingFailed) {
                DebugLog::Write("device grab: listing the HID interfaces failed, retrying");
            }
            listingFailed = !listed;
            mustLook = !listed;
        }
        if (stop.stop_requested()) {
            break;
        }
        completedScans.fetch_add(1);
        if (!firstScanReported) {
            firstScanReported = true;
            sink.FirstScanComplete();
        }
        // A device back at its path as another plug is still there: the entry the probe frees
        // is claimed again by the next wake's listing.
        if (look && ProbeConnected(stop)) {
            mustLook = true;
        }
        // With nothing to look at again soon and a backend that signals its changes, the
        // thread sleeps until a change or the next slow look.
        const auto untilSlowLook =
            std::chrono::ceil<std::chrono::milliseconds>(lookInterval - (Clock::now() - lastLook));
        if (mustLook || !changes ||
            !SleepUntilSignalled(backend.ChangeDescriptors(), std::max(untilSlowLook, interval))) {
            std::unique_lock guard(sleepLock);
            wake.wait_for(guard, stop, interval, [] { return false; });
        }
    }
    DebugLog::Write("抓取设备线程设定退出");
}

bool DeviceGrabThread::SleepUntilSignalled(const std::vector<int>& changeSignals,
                                           std::chrono::milliseconds timeout) {
    if (changeSignals.empty() || stopSignal.Get() < 0) {
        return false;
    }
    std::vector<pollfd> watched;
    watched.push_back({stopSignal.Get(), POLLIN, 0});
    for (const int signal : changeSignals) {
        watched.push_back({signal, POLLIN, 0});
    }
    const int milliseconds = static_cast<int>(std::min<int64_t>(timeout.count(), INT32_MAX));
    // A failed wait (an interrupt included) falls back to the plain sleep.
    return ::poll(watched.data(), watched.size(), milliseconds) >= 0;
}

bool DeviceGrabThread::Scan(const std::stop_token& stop) {
    CHidDevice scanner(backend);
    if (!scanner.Enumerate()) {
        return false;
    }
    while (const std::string* path = scanner.NextPath()) {
        if (stop.stop_requested()) {
            break;
        }
        const HidPathIds ids = ParseDevicePath(*path);
        UsbDeviceEntry work;
        work.vid = ids.vid;
        work.pid = ids.pid;
        work.collection = ids.collection;
        work.interfaceNumber = ids.interfaceNumber;
        work.devicePath = *path;
        if (!list.PrematchPath(work) || !scanner.Open(*path, true, false, true, false)) {
            continue;
        }
        work.vid = scanner.Attributes().vendorId;
        work.pid = scanner.Attributes().productId;
        work.usagePage = scanner.Caps().usagePage;
        work.usage = scanner.Caps().usage;
        const std::string plug = scanner.PlugIdentity();
        scanner.Close();
        const int index = list.ClaimEntry(work);
        if (index >= 0) {
            claimedPlugs[index] = plug;
            sink.EntryArrived(index);
        }
    }
    scanner.FreePaths();
    return true;
}

bool DeviceGrabThread::ProbeConnected(const std::stop_token& stop) {
    const HidOpenFlags probe{false, false, false, false};
    bool released = false;
    for (const auto& [index, path] : list.ConnectedEntries()) {
        if (stop.stop_requested()) {
            break;
        }
        const std::unique_ptr<IHidConnection> present = backend.Open(path, probe);
        const auto claimed = claimedPlugs.find(index);
        if (present != nullptr && (claimed == claimedPlugs.end() || claimed->second.empty() ||
                                   present->PlugIdentity() == claimed->second)) {
            continue;
        }
        if (list.ReleaseEntry(index)) {
            released = true;
            sink.EntryLost(index);
        }
    }
    return released;
}
