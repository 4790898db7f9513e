#include "SpectrumAnalyzer.h"

#include <kissfft/kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

kiss_fftr_cfg Config(void* fft) {
    return static_cast<kiss_fftr_cfg>(fft);
}

}  // namespace

SpectrumAnalyzer::SpectrumAnalyzer(uint32_t sampleRate)
    : layout_(sampleRate, kFftSize),
      fft_(kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr)),
      magnitudes_(kFftSize / 2 + 1) {
    for (std::size_t i = 0; i < kFftSize; ++i) {
        window_[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFftSize));
    }
}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    kiss_fftr_free(Config(fft_));
}

void SpectrumAnalyzer::Push(std::span<const float> samples,
                            const std::function<void(const SpectrumRecord&)>& onRecord) {
    for (const float raw : samples) {
        const float sample = std::isfinite(raw) ? std::clamp(raw, -1.0F, 1.0F) : 0.0F;
        samples_[next_] = sample;
        next_ = (next_ + 1) % kFftSize;
        filled_ = std::min(filled_ + 1, kFftSize);
        if (++sinceRecord_ >= kHop && filled_ == kFftSize) {
            sinceRecord_ = 0;
            onRecord(Analyse());
        }
    }
}

SpectrumRecord SpectrumAnalyzer::Analyse() {
    std::array<float, kFftSize> windowed{};
    for (std::size_t i = 0; i < kFftSize; ++i) {
        windowed[i] = samples_[(next_ + i) % kFftSize] * window_[i];
    }
    std::array<kiss_fft_cpx, kFftSize / 2 + 1> bins{};
    kiss_fftr(Config(fft_), windowed.data(), bins.data());
    // A full-scale sine peaks at (window sum) / 2 = kFftSize / 4: scale that to 1.
    constexpr float kScale = 4.0F / kFftSize;
    for (std::size_t bin = 0; bin < bins.size(); ++bin) {
        magnitudes_[bin] = std::hypot(bins[bin].r, bins[bin].i) * kScale;
    }
    return layout_.Record(magnitudes_);
}
