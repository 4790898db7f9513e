#pragma once
// The levels the Linux back end reaches on the headset's USB sound card: the microphone's
// capture level and switch, and monitoring (the card's own microphone playback, the sidetone).
// Raw steps as the card counts them; dB as it reports them.

#include <optional>

enum class MixerLevel { Microphone, Monitoring };

struct MixerRange {
    long minimum = 0;
    long maximum = 0;
    double minimumDb = 0;
    double maximumDb = 0;
    bool hasDecibels = true;  // false: the card gives no dB scale, the ranges are not shown
};

class IHeadsetMixer {
public:
    // The channel selector of the property interface: -1 all channels, 0 the first.
    static constexpr int kAllChannels = -1;

    virtual ~IHeadsetMixer() = default;
    virtual bool Has(MixerLevel level) const = 0;
    virtual std::optional<MixerRange> Range(MixerLevel level) = 0;
    virtual std::optional<long> Raw(MixerLevel level, int channel) = 0;
    virtual bool SetRaw(MixerLevel level, long raw, int channel) = 0;
    virtual std::optional<double> Decibels(MixerLevel level, int channel) = 0;
    virtual std::optional<bool> Muted(MixerLevel level) = 0;
    virtual bool SetMuted(MixerLevel level, bool muted) = 0;
};
