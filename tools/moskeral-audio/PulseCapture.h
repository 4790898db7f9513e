#pragma once
// Captures what the desktop plays: the monitor of the default output through the Pulse simple
// API (PulseAudio, or PipeWire through its Pulse server), never a microphone.

#include <cstddef>
#include <string>
#include <vector>

class PulseCapture {
public:
    static constexpr unsigned kSampleRate = 48000;
    static constexpr unsigned kChannels = 2;
    // Frames per read: two analysis hops, about 21 ms. Fewer wake-ups halve the capture's CPU
    // while the lights still change well within 50 ms of the sound.
    static constexpr std::size_t kReadFrames = 1024;

    ~PulseCapture();

    bool Open(std::string& error);
    bool IsOpen() const { return stream_ != nullptr; }
    // Reads `frames` frames mixed to mono into `mono`; false (and closed) when the server went.
    bool Read(std::size_t frames, std::vector<float>& mono, std::string& error);
    void Close();

private:
    void* stream_ = nullptr;  // pa_simple
    std::vector<float> interleaved_;
};
