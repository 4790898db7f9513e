#pragma once
// Keeps a dragged slider from flooding the device: a value offered within the interval after
// the last write waits, and the latest waiting value is written once the interval has passed,
// so there is at most one write per interval and the final value is always written. The clock
// comes in with every call, so tests need no timing.

#include <chrono>
#include <optional>

class SliderWriteDebouncer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{50};

    // The value to write now, or nothing when it has to wait (Due then gives it later).
    std::optional<int> Offer(int value, Clock::time_point now);
    // A waiting value whose time has come; nothing when none waits or it is too early.
    std::optional<int> Due(Clock::time_point now);
    // When the waiting value is due; nothing when none waits.
    std::optional<Clock::time_point> DueAt() const;
    bool Waiting() const { return pending.has_value(); }

private:
    std::optional<Clock::time_point> lastWrite;
    std::optional<int> pending;
};
