#pragma once
// The main window's fixed table of worker threads. Each slot runs one thread with its own stop
// request; stopping asks every slot at once, then waits a bounded time for each in slot order.
// A thread that does not end in time is reported and left detached: it is never killed, since
// killing a thread can leave a lock held or a file half written.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class WorkerSlots {
public:
    static constexpr std::size_t kSlotCount = 20;
    static constexpr std::chrono::milliseconds kStopWait{1000};

    using Body = std::function<void(std::stop_token)>;

    struct StopResult {
        std::size_t slot = 0;
        bool ended = false;  // false: still running, left detached
    };

    WorkerSlots() = default;
    ~WorkerSlots();
    WorkerSlots(const WorkerSlots&) = delete;
    WorkerSlots& operator=(const WorkerSlots&) = delete;

    // Starts body on a new thread in slot; false when the slot is out of range or taken.
    bool Start(std::size_t slot, Body body);
    bool IsOccupied(std::size_t slot) const;

    // Requests every slot to stop, then waits up to `wait` for each running thread in slot
    // order. Every slot is empty afterwards. One result per slot that held a thread.
    std::vector<StopResult> StopAll(std::chrono::milliseconds wait = kStopWait);

private:
    struct Completion;
    struct Slot {
        std::thread thread;
        std::stop_source stop;
        std::shared_ptr<Completion> done;
    };

    Slot slots_[kSlotCount];
};
