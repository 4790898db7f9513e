#pragma once
// The headset's settings as the page and moskeralctl edit them: equaliser presets and custom
// presets, microphone and monitoring levels and switches, the voice changer. Each change goes to
// the audio side and into the profile document, which is saved.

#include <array>
#include <string>
#include <vector>

#include "devices/headset/HeadsetAudio.h"
#include "profiles/CRi6533Profiledata.h"

namespace HeadsetEq {

constexpr int kPresetCount = 12;
constexpr int kCustomType = CRi6533Profiledata::kCustomEqType;
constexpr size_t kMaxCustomPresets = 20;
// Band values the sliders allow.
constexpr int kBandMin = -20;
constexpr int kBandMax = 20;

// The band values of the built-in presets 1-12.
const HeadsetAudio::Bands& Preset(int eqType);

}  // namespace HeadsetEq

// Results of SaveCustomEq.
enum CustomEqResult : int { kCustomEqRefused = -1, kCustomEqDuplicate = 0, kCustomEqSaved = 1 };

class HeadsetSettings {
public:
    static constexpr int kVoiceEffectCount = 6;
    static constexpr int kNoCustomSelected = -1;

    HeadsetSettings(HeadsetAudio& audio, CRi6533Profiledata& profile);

    // The record, the bands (custom ones for EqType 13, else the preset's stored ones) and the
    // custom names from the profile document, which is loaded already.
    void LoadProfile();

    // 1-12 apply that preset; 13 the selected custom preset, if any; others do nothing.
    void ApplyEqType(int eqType);
    // `name` empty: the selected custom preset takes `bands`; else a new custom preset of that
    // name is made from them and selected.
    int SaveCustomEq(const std::string& name, const HeadsetAudio::Bands& bands);
    // Removes the selected custom preset with its values. The first remaining one is applied,
    // or preset 1 when none remains. False when none was selected.
    bool DeleteCustomEq();
    // Chooses a custom preset for EqType 13 (index into CustomNames, or kNoCustomSelected).
    void SelectCustom(int index);

    // False, changing nothing, when the level is out of 0-100 or the audio side refused.
    bool SetMicrophoneLevel(int level);
    bool SetMicrophoneOn(bool on);
    bool SetMonitoringLevel(int level);
    bool SetMonitoringOn(bool on);
    void SetVoiceChanger(bool enabled);
    // Effect 1 to kVoiceEffectCount; false for another.
    bool SetVoiceEffect(int effect);

    const HeadsetSystemSetStages& Stages() const { return stages; }
    const HeadsetAudio::Bands& Bands() const { return bands; }
    const std::vector<std::string>& CustomNames() const { return customNames; }
    int SelectedCustom() const { return selectedCustom; }
    HeadsetAudio& Audio() { return audio; }

private:
    void Store(bool saveNames);
    int FindCustom(const std::string& name) const;

    HeadsetAudio& audio;
    CRi6533Profiledata& profile;
    HeadsetSystemSetStages stages;
    HeadsetAudio::Bands bands{};
    std::vector<std::string> customNames;
    int selectedCustom = kNoCustomSelected;
};
