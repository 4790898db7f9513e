#pragma once
// The headset's sound card through the ALSA simple mixer: the microphone is the element with a
// capture volume (a "Mic" one first), monitoring the microphone's playback element (the
// sidetone), when the card has one.

#include <memory>
#include <string>

#include "devices/headset/HeadsetMixer.h"

class AlsaHeadsetMixer : public IHeadsetMixer {
public:
    // The mixer of `card` ("hw:2"); null when it cannot be opened or has no level to offer.
    static std::unique_ptr<AlsaHeadsetMixer> Open(const std::string& card);
    ~AlsaHeadsetMixer() override;
    AlsaHeadsetMixer(const AlsaHeadsetMixer&) = delete;
    AlsaHeadsetMixer& operator=(const AlsaHeadsetMixer&) = delete;

    bool Has(MixerLevel level) const override;
    std::optional<MixerRange> Range(MixerLevel level) override;
    std::optional<long> Raw(MixerLevel level, int channel) override;
    bool SetRaw(MixerLevel level, long raw, int channel) override;
    std::optional<double> Decibels(MixerLevel level, int channel) override;
    std::optional<bool> Muted(MixerLevel level) override;
    bool SetMuted(MixerLevel level, bool muted) override;

private:
    struct Handles;
    explicit AlsaHeadsetMixer(std::unique_ptr<Handles> handles);
    void Refresh();

    std::unique_ptr<Handles> handles;
};
