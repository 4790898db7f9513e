#include "SpectrumLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kQuarters = SpectrumLayout::kGroups * 4;

double EdgeHz(double position) {  // position 0 … kGroups
    return SpectrumLayout::kLowestHz *
           std::pow(SpectrumLayout::kHighestHz / SpectrumLayout::kLowestHz,
                    position / static_cast<double>(SpectrumLayout::kGroups));
}

int32_t Level(float magnitude) {
    if (!(magnitude > 0.0F)) {
        return 0;
    }
    const double db = 20.0 * std::log10(static_cast<double>(magnitude));
    const double scaled =
        (db - SpectrumLayout::kFloorDb) / -SpectrumLayout::kFloorDb * SpectrumLayout::kMaxLevel;
    return static_cast<int32_t>(std::clamp(scaled, 0.0, double{SpectrumLayout::kMaxLevel}));
}

}  // namespace

SpectrumLayout::SpectrumLayout(uint32_t sampleRate, std::size_t fftSize) {
    const double binHz = static_cast<double>(sampleRate) / static_cast<double>(fftSize);
    const std::size_t lastBin = fftSize / 2;
    const auto binAtOrAbove = [&](double hz) {
        return std::min(lastBin + 1, static_cast<std::size_t>(std::ceil(hz / binHz)));
    };
    for (std::size_t q = 0; q < kQuarters; ++q) {
        const double low = EdgeHz(static_cast<double>(q) / 4.0);
        const double high = EdgeHz(static_cast<double>(q + 1) / 4.0);
        quarters_.push_back(
            {binAtOrAbove(low), binAtOrAbove(high),
             std::min(std::sqrt(low * high) / binHz, static_cast<double>(lastBin))});
    }
}

int SpectrumLayout::GroupOf(double hz) {
    if (!(hz >= kLowestHz && hz < kHighestHz)) {
        return -1;
    }
    return static_cast<int>(
        std::floor(kGroups * std::log(hz / kLowestHz) / std::log(kHighestHz / kLowestHz)));
}

SpectrumRecord SpectrumLayout::Record(std::span<const float> magnitudes) const {
    SpectrumRecord record{};
    for (std::size_t q = 0; q < kQuarters && !magnitudes.empty(); ++q) {
        const Span& span = quarters_[q];
        float magnitude = 0.0F;
        if (span.endBin > span.firstBin) {
            const auto end = std::min(span.endBin, magnitudes.size());
            for (std::size_t bin = span.firstBin; bin < end; ++bin) {
                magnitude = std::max(magnitude, magnitudes[bin]);
            }
        } else {
            // Narrow low quarters lie between two bins: read between them.
            const auto below =
                std::min(static_cast<std::size_t>(span.centreBin), magnitudes.size() - 1);
            const auto above = std::min(below + 1, magnitudes.size() - 1);
            const auto weight = static_cast<float>(span.centreBin - static_cast<double>(below));
            magnitude = magnitudes[below] * (1.0F - weight) + magnitudes[above] * weight;
        }
        const std::size_t group = q / 4;
        const std::size_t value = group * kValuesPerGroup + q % 4;
        record[value] = Level(magnitude);
        int32_t& loudest = record[group * kValuesPerGroup + 4];
        loudest = std::max(loudest, record[value]);
    }
    return record;
}
