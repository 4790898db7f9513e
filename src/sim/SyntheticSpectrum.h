#pragma once
// A stand-in for the audio-light companion while it does not exist: a spectrum of 25 levels
// (0-2000, the companion's range) that sweeps a band of loud levels across the bins and pulses
// on a steady beat, delivered as the 100-byte record the keyboard's audio effects read; and the
// companion's six further values, whose first three colour the host colour mode.

#include <array>
#include <cstddef>
#include <cstdint>

class SyntheticSpectrum {
public:
    static constexpr std::size_t kLevelCount = 25;
    static constexpr std::size_t kHostLevelCount = 6;
    static constexpr int32_t kMaxLevel = 2000;
    static constexpr uint32_t kBeatPeriodMs = 500;
    static constexpr uint32_t kSweepPeriodMs = 2000;

    // Levels at `elapsedMs` since the source started.
    static std::array<int32_t, kLevelCount> LevelsAt(uint32_t elapsedMs);
    // The same levels as the record: 25 signed 32-bit values, little-endian.
    static std::array<uint8_t, kLevelCount * 4> RecordAt(uint32_t elapsedMs);
    // Red, green and blue (0-255) walking round the colour wheel once per sweep, then zeros.
    static std::array<int32_t, kHostLevelCount> HostLevelsAt(uint32_t elapsedMs);
};
