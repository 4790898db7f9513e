#include "sim/SyntheticSpectrum.h"

#include <algorithm>
#include <cstdlib>

std::array<int32_t, SyntheticSpectrum::kLevelCount> SyntheticSpectrum::LevelsAt(
    uint32_t elapsedMs) {
    // The band's centre walks across the bins once per sweep; a beat lifts every bin for the
    // first fifth of its period and fades over the rest.
    const int centre =
        static_cast<int>((elapsedMs % kSweepPeriodMs) * kLevelCount / kSweepPeriodMs);
    const uint32_t intoBeat = elapsedMs % kBeatPeriodMs;
    const int32_t beat = intoBeat < kBeatPeriodMs / 5
                             ? kMaxLevel / 2
                             : static_cast<int32_t>((kMaxLevel / 2) * (kBeatPeriodMs - intoBeat) /
                                                    kBeatPeriodMs / 2);
    std::array<int32_t, kLevelCount> levels{};
    for (std::size_t bin = 0; bin < kLevelCount; ++bin) {
        const int distance = std::abs(static_cast<int>(bin) - centre);
        const int32_t band = std::max(0, kMaxLevel - distance * 300);
        levels[bin] = std::clamp(band / 2 + beat, 0, kMaxLevel);
    }
    return levels;
}

std::array<uint8_t, SyntheticSpectrum::kLevelCount * 4> SyntheticSpectrum::RecordAt(
    uint32_t elapsedMs) {
    std::array<uint8_t, kLevelCount * 4> record{};
    const auto levels = LevelsAt(elapsedMs);
    for (std::size_t i = 0; i < kLevelCount; ++i) {
        const auto value = static_cast<uint32_t>(levels[i]);
        for (std::size_t byte = 0; byte < 4; ++byte) {
            record[i * 4 + byte] = static_cast<uint8_t>(value >> (8 * byte));
        }
    }
    return record;
}

std::array<int32_t, SyntheticSpectrum::kHostLevelCount> SyntheticSpectrum::HostLevelsAt(
    uint32_t elapsedMs) {
    // Each channel rises and falls once per sweep, a third of a sweep after the one before.
    constexpr uint32_t kHalf = kSweepPeriodMs / 2;
    std::array<int32_t, kHostLevelCount> values{};
    for (uint32_t channel = 0; channel < 3; ++channel) {
        const uint32_t at = (elapsedMs + channel * kSweepPeriodMs / 3) % kSweepPeriodMs;
        const uint32_t ramp = at < kHalf ? at : kSweepPeriodMs - at;
        values[channel] = static_cast<int32_t>(ramp * 255 / kHalf);
    }
    return values;
}
