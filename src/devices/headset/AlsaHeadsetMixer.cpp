#include "devices/headset/AlsaHeadsetMixer.h"

#include <alsa/asoundlib.h>

#include <cstring>

namespace {

bool NamesMicrophone(snd_mixer_elem_t* element) {
    const char* name = snd_mixer_selem_get_name(element);
    return name != nullptr &&
           (std::strstr(name, "Mic") != nullptr || std::strstr(name, "Sidetone") != nullptr);
}

// The interface's channel 0 is the first; all channels (-1) are read on the first too.
snd_mixer_selem_channel_id_t ChannelOf(int /*channel*/) {
    return SND_MIXER_SCHN_FRONT_LEFT;
}

}  // namespace

struct AlsaHeadsetMixer::Handles {
    snd_mixer_t* mixer = nullptr;
    snd_mixer_elem_t* microphone = nullptr;  // capture side
    snd_mixer_elem_t* monitoring = nullptr;  // playback side

    ~Handles() {
        if (mixer != nullptr) {
            snd_mixer_close(mixer);
        }
    }
    snd_mixer_elem_t* Of(MixerLevel level) const {
        return level == MixerLevel::Microphone ? microphone : monitoring;
    }
};

std::unique_ptr<AlsaHeadsetMixer> AlsaHeadsetMixer::Open(const std::string& card) {
    auto handles = std::make_unique<Handles>();
    if (snd_mixer_open(&handles->mixer, 0) < 0) {
        handles->mixer = nullptr;
        return nullptr;
    }
    if (snd_mixer_attach(handles->mixer, card.c_str()) < 0 ||
        snd_mixer_selem_register(handles->mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(handles->mixer) < 0) {
        return nullptr;
    }
    for (snd_mixer_elem_t* element = snd_mixer_first_elem(handles->mixer); element != nullptr;
         element = snd_mixer_elem_next(element)) {
        if (!snd_mixer_selem_is_active(element)) {
            continue;
        }
        if (snd_mixer_selem_has_capture_volume(element) &&
            (handles->microphone == nullptr || NamesMicrophone(element)) &&
            !(handles->microphone != nullptr && NamesMicrophone(handles->microphone))) {
            handles->microphone = element;
        }
        if (snd_mixer_selem_has_playback_volume(element) && NamesMicrophone(element) &&
            handles->monitoring == nullptr) {
            handles->monitoring = element;
        }
    }
    if (handles->microphone == nullptr && handles->monitoring == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<AlsaHeadsetMixer>(new AlsaHeadsetMixer(std::move(handles)));
}

AlsaHeadsetMixer::AlsaHeadsetMixer(std::unique_ptr<Handles> mixerHandles)
    : handles(std::move(mixerHandles)) {}

AlsaHeadsetMixer::~AlsaHeadsetMixer() = default;

void AlsaHeadsetMixer::Refresh() {
    // Another program (the desktop's sound settings) may have changed the card meanwhile.
    snd_mixer_handle_events(handles->mixer);
}

bool AlsaHeadsetMixer::Has(MixerLevel level) const {
    return handles->Of(level) != nullptr;
}

std::optional<MixerRange> AlsaHeadsetMixer::Range(MixerLevel level) {
    snd_mixer_elem_t* element = handles->Of(level);
    if (element == nullptr) {
        return std::nullopt;
    }
    const bool capture = level == MixerLevel::Microphone;
    MixerRange range;
    const int found =
        capture
            ? snd_mixer_selem_get_capture_volume_range(element, &range.minimum, &range.maximum)
            : snd_mixer_selem_get_playback_volume_range(element, &range.minimum, &range.maximum);
    if (found < 0 || range.maximum <= range.minimum) {
        return std::nullopt;
    }
    long minimumDb = 0;
    long maximumDb = 0;
    const int decibels =
        capture ? snd_mixer_selem_get_capture_dB_range(element, &minimumDb, &maximumDb)
                : snd_mixer_selem_get_playback_dB_range(element, &minimumDb, &maximumDb);
    range.hasDecibels = decibels >= 0;
    // ALSA counts dB in hundredths.
    range.minimumDb = static_cast<double>(minimumDb) / 100.0;
    range.maximumDb = static_cast<double>(maximumDb) / 100.0;
    return range;
}

std::optional<long> AlsaHeadsetMixer::Raw(MixerLevel level, int channel) {
    snd_mixer_elem_t* element = handles->Of(level);
    if (element == nullptr) {
        return std::nullopt;
    }
    Refresh();
    long value = 0;
    const int result =
        level == MixerLevel::Microphone
            ? snd_mixer_selem_get_capture_volume(element, ChannelOf(channel), &value)
            : snd_mixer_selem_get_playback_volume(element, ChannelOf(channel), &value);
    return result < 0 ? std::nullopt : std::optional<long>(value);
}

bool AlsaHeadsetMixer::SetRaw(MixerLevel level, long raw, int channel) {
    snd_mixer_elem_t* element = handles->Of(level);
    if (element == nullptr) {
        return false;
    }
    const bool all = channel == kAllChannels;
    if (level == MixerLevel::Microphone) {
        return (all ? snd_mixer_selem_set_capture_volume_all(element, raw)
                    : snd_mixer_selem_set_capture_volume(element, ChannelOf(channel), raw)) >= 0;
    }
    return (all ? snd_mixer_selem_set_playback_volume_all(element, raw)
                : snd_mixer_selem_set_playback_volume(element, ChannelOf(channel), raw)) >= 0;
}

std::optional<double> AlsaHeadsetMixer::Decibels(MixerLevel level, int channel) {
    snd_mixer_elem_t* element = handles->Of(level);
    if (element == nullptr) {
        return std::nullopt;
    }
    Refresh();
    long value = 0;
    const int result = level == MixerLevel::Microphone
                           ? snd_mixer_selem_get_capture_dB(element, ChannelOf(channel), &value)
                           : snd_mixer_selem_get_playback_dB(element, ChannelOf(channel), &value);
    return result < 0 ? std::nullopt : std::optional<double>(static_cast<double>(value) / 100.0);
}

std::optional<bool> AlsaHeadsetMixer::Muted(MixerLevel level) {
    snd_mixer_elem_t* element = handles->Of(level);
    const bool capture = level == MixerLevel::Microphone;
    if (element == nullptr || !(capture ? snd_mixer_selem_has_capture_switch(element)
                                        : snd_mixer_selem_has_playback_switch(element))) {
        return std::nullopt;
    }
    Refresh();
    int on = 0;
    const int result =
        capture ? snd_mixer_selem_get_capture_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on)
                : snd_mixer_selem_get_playback_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on);
    return result < 0 ? std::nullopt : std::optional<bool>(on == 0);
}

bool AlsaHeadsetMixer::SetMuted(MixerLevel level, bool muted) {
    snd_mixer_elem_t* element = handles->Of(level);
    if (element == nullptr) {
        return false;
    }
    if (level == MixerLevel::Microphone) {
        return snd_mixer_selem_has_capture_switch(element) &&
               snd_mixer_selem_set_capture_switch_all(element, muted ? 0 : 1) >= 0;
    }
    return snd_mixer_selem_has_playback_switch(element) &&
           snd_mixer_selem_set_playback_switch_all(element, muted ? 0 : 1) >= 0;
}
