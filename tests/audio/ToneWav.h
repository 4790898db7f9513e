#pragma once
// Generated sounds for the audio tests: sine tones as samples and as 16-bit WAV files.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

inline std::vector<float> ToneSamples(double hz, double amplitude, std::size_t count,
                                      uint32_t rate = 48000) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return samples;
}

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

// A 16-bit PCM WAV; each frame repeats the sample on every channel.
inline void WriteWav16(const std::filesystem::path& path, const std::vector<float>& samples,
                       uint32_t rate = 48000, uint16_t channels = 1) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * channels * 2);
    std::string out = "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (const float sample : samples) {
        const auto value = static_cast<int16_t>(std::lround(sample * 32767.0F));
        for (uint16_t c = 0; c < channels; ++c) {
            PutLe(out, static_cast<uint16_t>(value), 2);
        }
    }
    std::ofstream(path, std::ios::binary) << out;
}
