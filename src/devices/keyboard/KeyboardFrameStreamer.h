#pragma once
// Streams the host-driven lighting frames (modes 29 and 30) to the keyboard from a worker of its
// own, so the caller never waits for the keyboard. Only the latest frame matters: a frame still
// waiting when a newer one arrives is dropped, never queued.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "devices/keyboard/KeyboardLightFrame.h"
#include "protocol/CCommandChannel.h"

class KeyboardFrameStreamer {
public:
    // After a failed frame the worker rests this long before the next one.
    static constexpr std::chrono::milliseconds kFailurePause{200};

    struct Statistics {
        uint64_t submitted = 0;
        uint64_t sent = 0;     // StreamLighting answered 1
        uint64_t failed = 0;   // StreamLighting gave another result
        uint64_t dropped = 0;  // replaced by a newer frame before it was sent
    };

    explicit KeyboardFrameStreamer(CCommandChannel& channel);
    ~KeyboardFrameStreamer();
    KeyboardFrameStreamer(const KeyboardFrameStreamer&) = delete;
    KeyboardFrameStreamer& operator=(const KeyboardFrameStreamer&) = delete;

    // Starts the worker when it is not running.
    void Start();
    // Ends the worker once its current frame is out (a failure pause is cut short); a frame not
    // yet taken is left unsent and counted as dropped.
    void Stop();
    bool Running() const { return worker.joinable(); }

    // Hands over the next frame: the first `length` bytes of `frame` (the keyboard's key slots
    // × 3; longer is cut to the frame).
    void Submit(const KeyboardFrameBytes& frame, size_t length);
    Statistics Stats() const;
    // Waits until no frame is waiting or in flight; false when `timeout` passed first.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    void Run(std::stop_token stop);

    CCommandChannel& channel;
    mutable std::mutex mutex;
    std::condition_variable_any changed;
    KeyboardFrameBytes pending{};
    size_t pendingLength = 0;
    bool hasPending = false;
    bool inFlight = false;
    Statistics stats;
    std::jthread worker;  // last: stops before the members it uses go
};
