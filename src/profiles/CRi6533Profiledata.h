#pragma once
// The headset's profile document: voice, equaliser and microphone settings, the equaliser
// presets and the custom equaliser slots on top of the shared light members.

#include <string>
#include <vector>

#include "profiles/CBasicProfiledata.h"

class CRi6533Profiledata : public CBasicProfiledata {
public:
    static constexpr int kBandCount = 10;
    static constexpr int kCustomEqType = 13;
    // Slots beyond this are refused, so a stray index cannot grow the file.
    static constexpr int kMaxCustomSlots = 256;

    HeadsetSystemSetStages GetSystemSetStages();
    void SetSystemSetStages(const HeadsetSystemSetStages& stages);

    // The ten bands of a built-in preset (EqType 1-12; 0 and above 13 mean preset 1). The
    // custom type 13 has none here. Missing presets are written as zeros.
    std::vector<int> GetEqValues(int eqType);
    // False, changing nothing, for the custom type or fewer than ten values.
    bool SetEqValues(int eqType, const std::vector<int>& values);

    std::vector<std::string> GetCustomEqNames() const;
    void SetCustomEqNames(const std::vector<std::string>& names);

    std::vector<int> GetCustomEqValues(int slot);
    bool SetCustomEqValues(const std::vector<int>& values, int slot);
    // Removes the slot's bands; later slots move down one place and keep their own values.
    void RemoveCustomEqValues(int slot);

private:
    HeadsetSystemSetStages systemSetStages_;
};
