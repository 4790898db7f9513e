#pragma once
// The headset's audio side over the audio configuration interface: start-up with the choice of
// the render and capture endpoints, the initial reads and level ranges, and the property writes
// of the equaliser, levels, mutes, voice changer and surround. Without a back end or a playback
// device every call is skipped and reports success, so the page acts on its cached values.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "devices/headset/AudioConfLib.h"

// What the back end can do, from the endpoints' "GetSupportFeature" text. A text that cannot be
// read or is too short leaves every feature on, as before that property existed.
struct HeadsetFeatures {
    bool equaliser = true;   // field 1: equaliser and surround
    bool voice = true;       // field 5: voice changer
    bool monitoring = true;  // field 7: microphone monitoring
    bool operator==(const HeadsetFeatures&) const = default;
};

// One level as the chip reports it: its scale and current value in dB ("%.2f"), the switch and
// the slider position 0-100.
struct HeadsetLevel {
    std::string minimum;
    std::string maximum;
    std::string step;
    std::string current;
    bool rangeShown = false;
    bool muted = false;
    int slider = 0;
};

class HeadsetAudio {
public:
    static constexpr int kBandCount = 10;
    using Bands = std::array<int, kBandCount>;

    // LoadConfLib, ConfLibInit, CreateDeviceList, the device counts; with a playback device the
    // endpoints, the initial reads and the ranges. True when the audio side exists.
    bool Initialise();
    bool Available() const { return available; }

    const HeadsetFeatures& Features() const { return features; }
    const HeadsetLevel& Microphone() const { return microphone; }
    const HeadsetLevel& Monitoring() const { return monitoring; }
    const AudioDeviceInfo& RenderEndpoint() const { return render; }
    const AudioDeviceInfo& CaptureEndpoint() const { return capture; }

    // "Enable_EQ_GFX" = 1 and the ten bands; the results are not looked at.
    void ApplyBands(const Bands& bands);
    // The level 0-100 as a scalar, then its dB text; false when the write failed or the level
    // is out of range.
    bool SetMicrophoneLevel(int level);
    bool SetMicrophoneMute(bool muted);
    bool SetMonitoringLevel(int level);
    bool SetMonitoringMute(bool muted);
    // Switching on also turns the microphone echo off.
    void SetVoiceChanger(bool enabled);
    // Effect n (1 and up) is selection n - 1.
    void SetVoiceEffect(int effect);
    // The surround switch, 0 when it could not be read at start.
    int Surround() const { return surround; }

private:
    // One PropertyControl with the value buffer cleared or holding `value`; `second` holds up to
    // three parameter words, or nothing. 0 on success; the value lands in `valueBuffer`.
    int Property(const AudioDeviceInfo& endpoint, const wchar_t* name, int access,
                 std::optional<int32_t> writeValue, std::span<const int32_t> second = {});
    int WriteFloat(const AudioDeviceInfo& endpoint, const wchar_t* name, float value,
                   int32_t channel);
    bool ChooseEndpoints();
    void ReadFeatures();
    void ReadInitialValues();
    void ReadRanges();
    // Reads a property; on failure writes 0 instead, as the chip's default.
    void ReadOrWriteZero(const AudioDeviceInfo& endpoint, const wchar_t* name,
                         std::span<const int32_t> second = {});
    std::optional<double> ReadNumber(const AudioDeviceInfo& endpoint, const wchar_t* name,
                                     std::span<const int32_t> second = {});
    bool SetLevel(HeadsetLevel& level, const wchar_t* scalar, const wchar_t* reading,
                  int32_t channel, int value);
    bool SetMute(HeadsetLevel& level, const wchar_t* name, bool muted);
    void ReadLevel(HeadsetLevel& level, const wchar_t* maximum, const wchar_t* minimum,
                   const wchar_t* step, const wchar_t* reading, const wchar_t* mute,
                   const wchar_t* scalar, int32_t channel, bool rangeRequired);

    std::shared_ptr<IAudioConfLib> library;
    bool available = false;
    AudioDeviceInfo render;
    AudioDeviceInfo capture;
    HeadsetFeatures features;
    HeadsetLevel microphone;
    HeadsetLevel monitoring;
    int surround = 0;
    // The property cache: value and parameter buffers, cleared before each call.
    AudioValue::Buffer valueBuffer{};
    AudioValue::Buffer secondBuffer{};
};
