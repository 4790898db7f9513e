#pragma once
// Reads a WAV file for the companion's file mode: 16-bit integer or 32-bit float PCM, any number
// of channels, mixed down to mono.

#include <cstdint>
#include <string>
#include <vector>

struct WavAudio {
    uint32_t sampleRate = 0;
    std::vector<float> samples;  // mono, -1 … 1
};

struct WavReadResult {
    WavAudio audio;
    std::string error;  // empty on success
};

WavReadResult ReadWav(const std::string& path);
