#pragma once
// The device-grab thread: when the backend's change count moved (or 2 s passed) it lists the
// HID interfaces while some reachable entry of the device list is free, claims the entries that
// match, probes the connected ones, and reports arrivals and losses to the main window. Between
// looks it sleeps until the backend signals a change, or wakes every 100 ms where the backend
// cannot signal. It stops promptly when asked.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "hid/DeviceList.h"
#include "hid/FileDescriptor.h"
#include "hid/HidBackend.h"

// Where the grab thread reports. Arrived and Lost return once the main window has handled the
// message, so the list is settled before the scan goes on; the window's queue releases them
// when it shuts down.
class IDeviceGrabSink {
public:
    virtual ~IDeviceGrabSink() = default;
    virtual void EntryArrived(int index) = 0;
    virtual void EntryLost(int index) = 0;
    // Once per thread, after its first scan, without waiting.
    virtual void FirstScanComplete() = 0;
};

class DeviceGrabThread {
public:
    static constexpr std::chrono::milliseconds kPollInterval{100};
    // How long a wake may go without listing while the change count stands still. What the
    // count cannot see waits this long: a node whose sysfs description was not yet readable,
    // an open that failed for a moment, an entry the window freed after a failed open. One
    // look in 20 wakes keeps those short while costing next to nothing.
    static constexpr std::chrono::milliseconds kFullLookInterval{2000};

    // Intervals other than the defaults only where a test or benchmark needs many plug cycles
    // quickly, or wakes that never look without a change.
    DeviceGrabThread(DeviceList& list, IDeviceGrabSink& sink, IHidBackend& backend,
                     std::chrono::milliseconds pollInterval = kPollInterval,
                     std::chrono::milliseconds fullLookInterval = kFullLookInterval);
    ~DeviceGrabThread();
    DeviceGrabThread(const DeviceGrabThread&) = delete;
    DeviceGrabThread& operator=(const DeviceGrabThread&) = delete;

    // False when it is running already.
    bool Start();
    // Asks the thread to stop and joins it. A blocked report must be released by the sink
    // (shut the window's queue down first).
    void Stop();
    bool IsRunning() const { return thread.joinable(); }
    // Wakes completed since Start, whether they looked or not (for watching the thread, not
    // for steering it).
    int CompletedScans() const { return completedScans.load(); }

private:
    void Run(const std::stop_token& stop);
    // Lists the interfaces and claims the free entries that match; false when listing failed.
    bool Scan(const std::stop_token& stop);
    // Frees the connected entries whose interface went or holds another plug; true when it
    // freed one.
    bool ProbeConnected(const std::stop_token& stop);

    DeviceList& list;
    IDeviceGrabSink& sink;
    IHidBackend& backend;
    const std::chrono::milliseconds interval;
    const std::chrono::milliseconds lookInterval;
    // Sleeps until the backend signals a change, `timeout` passes or Stop is called; false when
    // it cannot wait on the signals.
    bool SleepUntilSignalled(const std::vector<int>& changeSignals,
                             std::chrono::milliseconds timeout);

    std::mutex sleepLock;
    std::condition_variable_any wake;
    FileDescriptor stopSignal;  // readable once Stop is called
    std::atomic<int> completedScans{0};
    // The plug each connected entry was claimed from, by index: a device replugged between two
    // probes answers at the same path, but as another plug. Grab thread only.
    std::map<int, std::string> claimedPlugs;
    std::jthread thread;
};
