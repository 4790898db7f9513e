#include "lighting/SliderWriteDebouncer.h"

std::optional<int> SliderWriteDebouncer::Offer(int value, Clock::time_point now) {
    if (lastWrite && now - *lastWrite < kInterval) {
        pending = value;
        return std::nullopt;
    }
    pending.reset();
    lastWrite = now;
    return value;
}

std::optional<int> SliderWriteDebouncer::Due(Clock::time_point now) {
    if (!pending || (lastWrite && now - *lastWrite < kInterval)) {
        return std::nullopt;
    }
    const int value = *pending;
    pending.reset();
    lastWrite = now;
    return value;
}

std::optional<SliderWriteDebouncer::Clock::time_point> SliderWriteDebouncer::DueAt() const {
    if (!pending) {
        return std::nullopt;
    }
    return lastWrite ? *lastWrite + kInterval : Clock::time_point{};
}
