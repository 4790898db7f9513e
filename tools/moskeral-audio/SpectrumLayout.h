#pragma once
// Which frequencies the record's 500 levels hold. The program reads the values in groups of five
// from the start, one group per keyboard band (the mice use the first ten groups): so the first
// 125 values cover 40 Hz to 16 kHz on a logarithmic scale, 25 groups of equal musical width. In
// each group the first four values are the group's quarters and the fifth is the group's
// loudest level. The other values are reserved and 0.
//
// A level is the magnitude in decibels relative to a full-scale sine, mapped from -80 dB … 0 dB
// to 0 … 2000.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using SpectrumRecord = std::array<int32_t, 500>;

class SpectrumLayout {
public:
    static constexpr std::size_t kGroups = 25;
    static constexpr std::size_t kValuesPerGroup = 5;
    static constexpr double kLowestHz = 40.0;
    static constexpr double kHighestHz = 16000.0;
    static constexpr int32_t kMaxLevel = 2000;
    static constexpr double kFloorDb = -80.0;

    SpectrumLayout(uint32_t sampleRate, std::size_t fftSize);

    // The group (keyboard band) a frequency falls in; -1 outside the covered range.
    static int GroupOf(double hz);

    // `magnitudes` holds fftSize / 2 + 1 bins, 1.0 being a full-scale sine.
    SpectrumRecord Record(std::span<const float> magnitudes) const;

private:
    struct Span {
        std::size_t firstBin;
        std::size_t endBin;  // one past the last; equal to firstBin when no bin centre falls in
        double centreBin;    // where to read between bins when none falls in
    };
    std::vector<Span> quarters_;
};
