#include "devices/headset/HeadsetSettings.h"

#include <algorithm>
#include <cctype>

namespace HeadsetEq {

const HeadsetAudio::Bands& Preset(int eqType) {
    static const std::array<HeadsetAudio::Bands, kPresetCount> presets = {{
        {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},
        {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
        {10, 4, 0, -3, -4, -3, -2, -1, 0, 0},
        {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
        {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},
        {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
        {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},
        {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
        {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},
        {2, 1, -2, -4, -8, 4, 12, 16, 18, 15},
    }};
    const int row = eqType >= 1 && eqType <= kPresetCount ? eqType : 1;
    return presets[static_cast<size_t>(row - 1)];
}

}  // namespace HeadsetEq

namespace {

HeadsetAudio::Bands ToBands(const std::vector<int>& values) {
    HeadsetAudio::Bands bands{};
    std::copy_n(values.begin(), std::min(values.size(), bands.size()), bands.begin());
    return bands;
}

std::vector<int> ToVector(const HeadsetAudio::Bands& bands) {
    return {bands.begin(), bands.end()};
}

// Names are compared without regard to the case of ASCII letters; other characters as they are.
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

HeadsetSettings::HeadsetSettings(HeadsetAudio& audioSide, CRi6533Profiledata& document)
    : audio(audioSide), profile(document) {}

void HeadsetSettings::LoadProfile() {
    stages = profile.GetSystemSetStages();
    customNames = profile.GetCustomEqNames();
    const int index = stages.CustomEqSeletIndex;
    selectedCustom =
        index >= 0 && static_cast<size_t>(index) < customNames.size() ? index : kNoCustomSelected;
    if (stages.EqType == HeadsetEq::kCustomType) {
        bands = ToBands(profile.GetCustomEqValues(std::max(index, 0)));
    } else {
        bands = ToBands(profile.GetEqValues(stages.EqType));
    }
}

void HeadsetSettings::Store(bool saveNames) {
    profile.SetSystemSetStages(stages);
    if (saveNames) {
        profile.SetCustomEqNames(customNames);
    }
    profile.Save();
}

void HeadsetSettings::ApplyEqType(int eqType) {
    if (eqType == HeadsetEq::kCustomType) {
        stages.EqType = eqType;
        if (selectedCustom != kNoCustomSelected) {
            bands = ToBands(profile.GetCustomEqValues(selectedCustom));
            audio.ApplyBands(bands);
            stages.CustomEqSeletIndex = selectedCustom;
        }
        Store(false);
        return;
    }
    if (eqType < 1 || eqType > HeadsetEq::kPresetCount) {
        return;
    }
    bands = HeadsetEq::Preset(eqType);
    audio.ApplyBands(bands);
    stages.EqType = eqType;
    profile.SetSystemSetStages(stages);
    profile.SetEqValues(eqType, ToVector(bands));
    profile.Save();
}

void HeadsetSettings::SelectCustom(int index) {
    selectedCustom =
        index >= 0 && static_cast<size_t>(index) < customNames.size() ? index : kNoCustomSelected;
}

int HeadsetSettings::FindCustom(const std::string& name) const {
    for (size_t i = 0; i < customNames.size(); ++i) {
        if (SameName(customNames[i], name)) {
            return static_cast<int>(i);
        }
    }
    return kNoCustomSelected;
}

int HeadsetSettings::SaveCustomEq(const std::string& name, const HeadsetAudio::Bands& values) {
    const auto outOfRange = [](int band) {
        return band < HeadsetEq::kBandMin || band > HeadsetEq::kBandMax;
    };
    if (std::any_of(values.begin(), values.end(), outOfRange)) {
        return kCustomEqRefused;
    }
    if (name.empty()) {
        if (selectedCustom == kNoCustomSelected) {
            return kCustomEqRefused;
        }
        bands = values;
        stages.CustomEqSeletIndex = selectedCustom;
        profile.SetSystemSetStages(stages);
        profile.SetCustomEqValues(ToVector(bands), selectedCustom);
        profile.Save();
        return kCustomEqSaved;
    }
    if (customNames.size() >= HeadsetEq::kMaxCustomPresets) {
        return kCustomEqRefused;
    }
    if (FindCustom(name) != kNoCustomSelected) {
        return kCustomEqDuplicate;
    }
    customNames.push_back(name);
    bands = values;
    selectedCustom = static_cast<int>(customNames.size() - 1);
    stages.CustomEqSeletIndex = selectedCustom;
    profile.SetSystemSetStages(stages);
    profile.SetCustomEqValues(ToVector(bands), selectedCustom);
    profile.SetCustomEqNames(customNames);
    profile.Save();
    return kCustomEqSaved;
}

bool HeadsetSettings::DeleteCustomEq() {
    if (selectedCustom == kNoCustomSelected) {
        return false;
    }
    customNames.erase(customNames.begin() + selectedCustom);
    // Names and values go together, so every remaining name keeps its own values.
    profile.RemoveCustomEqValues(selectedCustom);
    if (customNames.empty()) {
        selectedCustom = kNoCustomSelected;
        stages.EqType = 1;
        stages.CustomEqSeletIndex = 0;
        bands = ToBands(profile.GetEqValues(1));
    } else {
        selectedCustom = 0;
        stages.CustomEqSeletIndex = 0;
        bands = ToBands(profile.GetCustomEqValues(0));
    }
    audio.ApplyBands(bands);
    Store(true);
    return true;
}

bool HeadsetSettings::SetMicrophoneLevel(int level) {
    if (!audio.SetMicrophoneLevel(level)) {
        return false;
    }
    stages.MicInValue = level;
    Store(false);
    return true;
}

bool HeadsetSettings::SetMicrophoneOn(bool on) {
    if (!audio.SetMicrophoneMute(!on)) {
        return false;
    }
    stages.MicInSelect = on ? 1 : 0;
    Store(false);
    return true;
}

bool HeadsetSettings::SetMonitoringLevel(int level) {
    if (!audio.SetMonitoringLevel(level)) {
        return false;
    }
    stages.MicMoniterValue = level;
    Store(false);
    return true;
}

bool HeadsetSettings::SetMonitoringOn(bool on) {
    if (!audio.SetMonitoringMute(!on)) {
        return false;
    }
    stages.MicMoniterSelect = on ? 1 : 0;
    Store(false);
    return true;
}

void HeadsetSettings::SetVoiceChanger(bool enabled) {
    audio.SetVoiceChanger(enabled);
    stages.MagicEnable = enabled ? 1 : 0;
    Store(false);
}

bool HeadsetSettings::SetVoiceEffect(int effect) {
    if (effect < 1 || effect > kVoiceEffectCount) {
        return false;
    }
    audio.SetVoiceEffect(effect);
    stages.MagicType = effect;
    Store(false);
    return true;
}
