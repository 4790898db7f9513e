#pragma once
// One consumer-control interface of the keyboard (on its cable or through its receiver) with
// the synchronisation thread that reads its reports. The interface is the link's own (Open) or
// one its owner holds open (Attach), so that each interface is opened once. The thread blocks
// in a read without a timeout; stopping it aborts that read by closing the interface, then
// joins it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "hid/CHidDevice.h"

class KeyboardConsumerLink {
public:
    // Called on the link's thread with the event value of every report.
    using Handler = std::function<void(uint16_t value)>;

    // Null `backend`: the process-wide backends.
    KeyboardConsumerLink(IHidBackend* backend, Handler handler);
    ~KeyboardConsumerLink();
    KeyboardConsumerLink(const KeyboardConsumerLink&) = delete;
    KeyboardConsumerLink& operator=(const KeyboardConsumerLink&) = delete;

    // Stops a running thread, reopens the interface on `path` and starts the thread, which
    // idles while the interface is not open. True when it opened.
    bool Open(const std::string& path);
    // Stops a running thread and starts it reading through `held`, which its owner opened and
    // keeps; it must outlive the link's use of it (Close). True when `held` is open.
    bool Attach(CHidDevice& held);
    // Stops the thread, then closes the interface. Returns promptly even while the thread is
    // blocked in a read.
    void Close();
    bool IsOpen() const;
    bool ThreadRunning() const { return thread.joinable(); }

private:
    void Run(std::stop_token stop);
    void StopThread();
    void CloseDevice();
    // The event value of the report just read, or 0 when it carries none.
    uint16_t EventValue(const std::vector<uint8_t>& report, size_t got);

    std::unique_ptr<CHidDevice> owned;
    // The interface read: `owned` or the one attached.
    CHidDevice* device;
    // Held by the thread while it looks at the interface's tables and by whoever closes the
    // interface, which clears them; never held during the read itself.
    std::mutex tablesMutex;
    Handler handler;
    std::atomic<bool> open{false};
    std::mutex idleMutex;
    std::condition_variable_any idle;
    std::jthread thread;
};
