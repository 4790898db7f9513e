#pragma once
// A device's light thread: runs a pass, then waits as long as the pass asks (typically until the
// tick count next advances) on its stop request, until stopped. A stop request ends the wait at
// once, so Stop returns as soon as the current pass is done; Wake ends it too and runs the next
// pass at once (a pass that found nothing to do may ask for a long wait).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class LightThread {
public:
    // One pass; returns how long to wait before the next (e.g. longer while the device is away).
    using Pass = std::function<std::chrono::steady_clock::duration()>;

    LightThread() = default;
    ~LightThread();
    LightThread(const LightThread&) = delete;
    LightThread& operator=(const LightThread&) = delete;

    // Stops a running thread, then starts a new one running `pass`.
    void Start(Pass pass);
    // Requests the stop and waits for the thread to end; nothing happens when none runs.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Ends the current wait; a wake while a pass runs ends the wait after it.
    void Wake();

private:
    void Run(std::stop_token stop);

    Pass pass_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool woken_ = false;
    std::jthread thread_;
};
