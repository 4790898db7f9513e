#include "lighting/SpectrumBands.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/SpectrumWire.h"

namespace {

constexpr std::size_t kValuesPerBand = 5;
// Of each band's five values the fifth is left out: the companion puts the band's summary there.
constexpr std::size_t kValuesSummed = 4;

}  // namespace

template <std::size_t N>
void SpectrumBands::UpdateBands(std::array<int32_t, N>& bands,
                                const std::array<int64_t, kValueCount>& change) {
    for (std::size_t band = 0; band < N; ++band) {
        int64_t sum = bands[band];
        for (std::size_t k = 0; k < kValuesSummed; ++k) {
            sum += change[kValuesPerBand * band + k];
        }
        // Wide arithmetic and a clamp: a hostile record of extreme values cannot overflow.
        bands[band] = static_cast<int32_t>(std::clamp<int64_t>(
            sum / 4, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
}

std::optional<SpectrumBands::Feed> SpectrumBands::Process(std::span<const uint8_t> record) {
    const std::size_t present = std::min(record.size(), kRecordBytes) / 4;
    std::array<int64_t, kValueCount> change{};
    for (std::size_t i = 0; i < kValueCount; ++i) {
        // Values the record does not carry are 0, never what an earlier record left there.
        const int32_t value = i < present ? spectrum_wire::ValueAt(record, i) : 0;
        change[i] = std::abs(static_cast<int64_t>(value) - previous_[i]);
        previous_[i] = value;
    }
    UpdateBands(keyboard_, change);
    UpdateBands(mouse_, change);
    if (++records_ < kFeedEvery) {
        return std::nullopt;
    }
    records_ = 0;
    return Feed{keyboard_, mouse_};
}
