#pragma once
// The companion's model: mono samples in, spectrum records out. A Hann-windowed 2048-point real
// FFT every 512 samples; its magnitudes become the record's 500 levels (SpectrumLayout).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "SpectrumLayout.h"

class SpectrumAnalyzer {
public:
    static constexpr std::size_t kFftSize = 2048;
    static constexpr std::size_t kHop = 512;

    explicit SpectrumAnalyzer(uint32_t sampleRate);
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // Samples in -1 … 1 (beyond is clipped, not-a-number is silence); `onRecord` runs once per
    // hop once the first window is full.
    void Push(std::span<const float> samples,
              const std::function<void(const SpectrumRecord&)>& onRecord);

private:
    SpectrumRecord Analyse();

    SpectrumLayout layout_;
    void* fft_ = nullptr;  // kiss_fftr_cfg, kept out of this header
    std::array<float, kFftSize> window_{};
    std::array<float, kFftSize> samples_{};  // the last kFftSize samples, a ring
    std::size_t next_ = 0;                   // where the next sample goes: the oldest one
    std::size_t filled_ = 0;
    std::size_t sinceRecord_ = 0;
    std::vector<float> magnitudes_;
};
