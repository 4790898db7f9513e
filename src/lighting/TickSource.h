#pragma once
// Millisecond tick counts with the coarse granularity the effect speeds were tuned for: the
// count advances in steps of 15.625 ms (15 or 16 ms), and wraps at 32 bits.

#include <chrono>
#include <cstdint>

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint32_t TickCount() const = 0;
    // How long until the count next advances. A light thread that waits this long wakes once
    // per tick, as a one-millisecond wait does on a system whose timer runs at this granularity.
    virtual std::chrono::steady_clock::duration UntilNextTick() const = 0;
};

inline constexpr int64_t kTickStepNanoseconds = 15'625'000;  // 1/64 s

// Converts elapsed time to the coarse tick count: whole 1/64 s steps, in milliseconds.
inline uint32_t CoarseTickCount(std::chrono::nanoseconds elapsed) {
    const int64_t steps = elapsed.count() / kTickStepNanoseconds;
    return static_cast<uint32_t>(steps * 125 / 8);
}

// The monotonic clock seen through the coarse tick granularity.
class SystemTickSource final : public TickSource {
public:
    uint32_t TickCount() const override;
    std::chrono::steady_clock::duration UntilNextTick() const override;
};

// A hand-driven tick count for tests and simulations.
class FakeTickSource final : public TickSource {
public:
    explicit FakeTickSource(uint32_t startMs = 0) : now_(startMs) {}
    uint32_t TickCount() const override { return now_; }
    std::chrono::steady_clock::duration UntilNextTick() const override {
        return std::chrono::milliseconds(1);
    }
    void AdvanceMs(uint32_t ms) { now_ += ms; }
    // Advances by whole coarse ticks the way the system count does (15 or 16 ms each).
    void AdvanceTicks(int ticks);

private:
    uint32_t now_;
    int64_t elapsedSteps_ = 0;
};
