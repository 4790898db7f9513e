#include "devices/keyboard/KeyboardFrameStreamer.h"

#include <algorithm>
#include <span>

KeyboardFrameStreamer::KeyboardFrameStreamer(CCommandChannel& commandChannel)
    : channel(commandChannel) {}

KeyboardFrameStreamer::~KeyboardFrameStreamer() {
    Stop();
}

void KeyboardFrameStreamer::Start() {
    if (worker.joinable()) {
        return;
    }
    worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void KeyboardFrameStreamer::Stop() {
    if (!worker.joinable()) {
        return;
    }
    worker.request_stop();
    changed.notify_all();
    worker.join();
    worker = std::jthread();
    std::lock_guard lock(mutex);
    if (hasPending) {
        hasPending = false;
        ++stats.dropped;
    }
    changed.notify_all();
}

void KeyboardFrameStreamer::Submit(const KeyboardFrameBytes& frame, size_t length) {
    {
        std::lock_guard lock(mutex);
        ++stats.submitted;
        if (hasPending) {
            ++stats.dropped;
        }
        pending = frame;
        pendingLength = std::min(length, frame.size());
        hasPending = true;
    }
    changed.notify_all();
}

KeyboardFrameStreamer::Statistics KeyboardFrameStreamer::Stats() const {
    std::lock_guard lock(mutex);
    return stats;
}

bool KeyboardFrameStreamer::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [this] { return !hasPending && !inFlight; });
}

void KeyboardFrameStreamer::Run(std::stop_token stop) {
    KeyboardFrameBytes frame{};
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        if (!changed.wait(lock, stop, [this] { return hasPending; })) {
            break;
        }
        frame = pending;
        const size_t length = pendingLength;
        hasPending = false;
        inFlight = true;
        lock.unlock();
        const int result = channel.StreamLighting(std::span<const uint8_t>(frame.data(), length));
        lock.lock();
        inFlight = false;
        if (result == kCommandSuccess) {
            ++stats.sent;
        } else {
            ++stats.failed;
        }
        changed.notify_all();
        if (result != kCommandSuccess) {
            changed.wait_for(lock, stop, kFailurePause, [] { return false; });
        }
    }
}
