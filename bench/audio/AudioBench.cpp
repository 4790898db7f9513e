// The audio companion's work per second of 48 kHz sound: windowed FFT every 512 samples, the
// record's levels and its framing for the socket. The time per iteration is the share of one
// core the companion needs (1 s of sound per iteration): the goal is at most 10 ms (1 %).
// The program's side, turning a second's records into band levels, is measured too.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SpectrumAnalyzer.h"
#include "lighting/SpectrumBands.h"
#include "platform/SpectrumWire.h"

namespace {

constexpr uint32_t kRate = 48000;

std::vector<float> Music() {
    // A chord with a beat: three tones, loudness pulsing twice a second.
    std::vector<float> samples(kRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beat = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 2 * t);
        samples[i] = static_cast<float>(beat * (0.3 * std::sin(2 * std::numbers::pi * 110 * t) +
                                                0.2 * std::sin(2 * std::numbers::pi * 880 * t) +
                                                0.1 * std::sin(2 * std::numbers::pi * 4400 * t)));
    }
    return samples;
}

void CompanionPerSecondOfSound(benchmark::State& state) {
    const std::vector<float> second = Music();
    SpectrumAnalyzer analyzer(kRate);
    std::size_t bytes = 0;
    for (auto _ : state) {
        analyzer.Push(second, [&](const SpectrumRecord& record) {
            const auto message = spectrum_wire::Encode(spectrum_wire::Kind::Spectrum, record);
            bytes += message.size();
            benchmark::DoNotOptimize(message.data());
        });
    }
    state.counters["records/s of sound"] = static_cast<double>(kRate) / SpectrumAnalyzer::kHop;
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(CompanionPerSecondOfSound)->Unit(benchmark::kMillisecond);

void ProgramPerSecondOfRecords(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> records;
    SpectrumAnalyzer analyzer(kRate);
    analyzer.Push(Music(), [&](const SpectrumRecord& record) {
        const auto message = spectrum_wire::Encode(spectrum_wire::Kind::Spectrum, record);
        records.emplace_back(message.begin() + spectrum_wire::kHeaderSize, message.end());
    });
    SpectrumBands bands;
    for (auto _ : state) {
        for (const auto& record : records) {
            benchmark::DoNotOptimize(bands.Process(record));
        }
    }
}
BENCHMARK(ProgramPerSecondOfRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
