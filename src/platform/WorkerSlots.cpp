#include "platform/WorkerSlots.h"

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/DebugLog.h"

// Shared between a thread and its slot, so a detached thread can still mark itself done.
struct WorkerSlots::Completion {
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
};

WorkerSlots::~WorkerSlots() {
    StopAll();
}

bool WorkerSlots::Start(std::size_t slot, Body body) {
    if (slot >= kSlotCount || slots_[slot].thread.joinable() || !body) {
        return false;
    }
    Slot& target = slots_[slot];
    target.stop = std::stop_source();
    target.done = std::make_shared<Completion>();
    target.thread =
        std::thread([run = std::move(body), token = target.stop.get_token(), done = target.done] {
            run(token);
            std::lock_guard guard(done->lock);
            done->ended = true;
            done->changed.notify_all();
        });
    return true;
}

bool WorkerSlots::IsOccupied(std::size_t slot) const {
    return slot < kSlotCount && slots_[slot].thread.joinable();
}

std::vector<WorkerSlots::StopResult> WorkerSlots::StopAll(std::chrono::milliseconds wait) {
    for (Slot& slot : slots_) {
        if (slot.thread.joinable()) {
            slot.stop.request_stop();
        }
    }
    std::vector<StopResult> results;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots_[i];
        if (!slot.thread.joinable()) {
            continue;
        }
        bool ended = false;
        {
            std::unique_lock guard(slot.done->lock);
            ended = slot.done->changed.wait_for(guard, wait, [&] { return slot.done->ended; });
        }
        if (ended) {
            slot.thread.join();
            DebugLog::Write("所有对象处于激发状态");
        } else {
            slot.thread.detach();
            DebugLog::Write("所有对象处于非激发状态，超时: worker slot " + std::to_string(i) +
                            " did not stop and is left running");
        }
        slot.done.reset();
        results.push_back({i, ended});
    }
    return results;
}
