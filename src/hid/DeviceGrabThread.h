#pragma once
// The device-grab thread: every 100 ms it lists the HID interfaces while some reachable entry
// of the device list is free, claims the entries that match, probes the connected ones, and
// reports arrivals and losses to the main window. It stops promptly when asked.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

#include "hid/DeviceList.h"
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

    // `pollInterval` other than the default only where a test or benchmark needs many
    // plug cycles quickly.
    DeviceGrabThread(DeviceList& list, IDeviceGrabSink& sink, IHidBackend& backend,
                     std::chrono::milliseconds pollInterval = kPollInterval);
    ~DeviceGrabThread();
    DeviceGrabThread(const DeviceGrabThread&) = delete;
    DeviceGrabThread& operator=(const DeviceGrabThread&) = delete;

    // False when it is running already.
    bool Start();
    // Asks the thread to stop and joins it. A blocked report must be released by the sink
    // (shut the window's queue down first).
    void Stop();
    bool IsRunning() const { return thread.joinable(); }
    // Scans completed since Start (for watching the thread, not for steering it).
    int CompletedScans() const { return completedScans.load(); }

private:
    void Run(const std::stop_token& stop);
    // Lists the interfaces and claims the free entries that match; false when listing failed.
    bool Scan(const std::stop_token& stop);
    void ProbeConnected(const std::stop_token& stop);

    DeviceList& list;
    IDeviceGrabSink& sink;
    IHidBackend& backend;
    const std::chrono::milliseconds interval;
    std::mutex sleepLock;
    std::condition_variable_any wake;
    std::atomic<int> completedScans{0};
    // The plug each connected entry was claimed from, by index: a device replugged between two
    // probes answers at the same path, but as another plug. Grab thread only.
    std::map<int, std::string> claimedPlugs;
    std::jthread thread;
};
