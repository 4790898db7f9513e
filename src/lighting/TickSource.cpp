#include "lighting/TickSource.h"

uint32_t SystemTickSource::TickCount() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return CoarseTickCount(std::chrono::duration_cast<std::chrono::nanoseconds>(since));
}

void FakeTickSource::AdvanceTicks(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        const auto before = static_cast<uint32_t>(elapsedSteps_ * 125 / 8);
        ++elapsedSteps_;
        const auto after = static_cast<uint32_t>(elapsedSteps_ * 125 / 8);
        now_ += after - before;
    }
}
