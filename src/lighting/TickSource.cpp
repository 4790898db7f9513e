#include "lighting/TickSource.h"

namespace {

std::chrono::nanoseconds SinceClockStart() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

uint32_t SystemTickSource::TickCount() const {
    return CoarseTickCount(SinceClockStart());
}

std::chrono::steady_clock::duration SystemTickSource::UntilNextTick() const {
    // A little past the boundary, so the pass surely sees the new count.
    constexpr std::chrono::microseconds kPastBoundary{200};
    const int64_t intoStep = SinceClockStart().count() % kTickStepNanoseconds;
    return std::chrono::nanoseconds(kTickStepNanoseconds - intoStep) + kPastBoundary;
}

void FakeTickSource::AdvanceTicks(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        const auto before = static_cast<uint32_t>(elapsedSteps_ * 125 / 8);
        ++elapsedSteps_;
        const auto after = static_cast<uint32_t>(elapsedSteps_ * 125 / 8);
        now_ += after - before;
    }
}
