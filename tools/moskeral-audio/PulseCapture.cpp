#include "PulseCapture.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

pa_simple* Stream(void* stream) {
    return static_cast<pa_simple*>(stream);
}

}  // namespace

PulseCapture::~PulseCapture() {
    Close();
}

bool PulseCapture::Open(std::string& error) {
    Close();
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, kSampleRate, kChannels};
    // Fragments of one read keep the latency from sound to light low.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.fragsize = kReadFrames * kChannels * sizeof(float);
    int code = 0;
    stream_ = pa_simple_new(nullptr, "moskeral-audio", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                            "music lighting", &sampleFormat, nullptr, &attributes, &code);
    if (stream_ == nullptr) {
        error = pa_strerror(code);
        return false;
    }
    return true;
}

bool PulseCapture::Read(std::size_t frames, std::vector<float>& mono, std::string& error) {
    interleaved_.resize(frames * kChannels);
    int code = 0;
    if (stream_ == nullptr || pa_simple_read(Stream(stream_), interleaved_.data(),
                                             interleaved_.size() * sizeof(float), &code) < 0) {
        error = stream_ == nullptr ? "not open" : pa_strerror(code);
        Close();
        return false;
    }
    mono.resize(frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        mono[frame] = (interleaved_[2 * frame] + interleaved_[2 * frame + 1]) / 2.0F;
    }
    return true;
}

void PulseCapture::Close() {
    if (stream_ != nullptr) {
        pa_simple_free(Stream(stream_));
        stream_ = nullptr;
    }
}
