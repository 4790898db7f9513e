#include "WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t U32(const std::string& bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const std::string& bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Format {
    uint16_t code = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

float SampleAt(const std::string& bytes, std::size_t offset, const Format& format) {
    if (format.code == kFormatFloat) {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    return static_cast<float>(static_cast<int16_t>(U16(bytes, offset))) / 32768.0F;
}

}  // namespace

WavReadResult ReadWav(const std::string& path) {
    WavReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + path;
        return result;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::string_view(bytes).substr(0, 4) != "RIFF" ||
        std::string_view(bytes).substr(8, 4) != "WAVE") {
        result.error = path + " is not a WAV file";
        return result;
    }
    Format format;
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::string_view id = std::string_view(bytes).substr(offset, 4);
        const std::size_t size = U32(bytes, offset + 4);
        const std::size_t body = offset + 8;
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            format = {U16(bytes, body), U16(bytes, body + 2), U32(bytes, body + 4),
                      U16(bytes, body + 14)};
            if (format.code == kFormatExtensible && available >= 26) {
                format.code = U16(bytes, body + 24);
            }
        } else if (id == "data") {
            const bool supported = format.channels > 0 && format.rate > 0 &&
                                   ((format.code == kFormatPcm && format.bits == 16) ||
                                    (format.code == kFormatFloat && format.bits == 32));
            if (!supported) {
                result.error = path + ": only 16-bit integer and 32-bit float PCM are read";
                return result;
            }
            const std::size_t frameBytes = std::size_t{format.channels} * (format.bits / 8);
            const std::size_t frames = available / frameBytes;
            result.audio.sampleRate = format.rate;
            result.audio.samples.reserve(frames);
            for (std::size_t frame = 0; frame < frames; ++frame) {
                float sum = 0;
                for (std::size_t channel = 0; channel < format.channels; ++channel) {
                    sum += SampleAt(bytes, body + frame * frameBytes + channel * (format.bits / 8),
                                    format);
                }
                result.audio.samples.push_back(sum / static_cast<float>(format.channels));
            }
            return result;
        }
        offset = body + size + (size % 2);
    }
    result.error = path + " holds no audio data";
    return result;
}
