#pragma once
// The keyboard's profile document: system settings and per-key custom colours on top of the
// shared light and key members.

#include <cstddef>
#include <vector>

#include "profiles/CBasicProfiledata.h"

class CKeyboardProfiledata : public CBasicProfiledata {
public:
    // Custom groups and keys beyond these are refused, so a stray index cannot grow the file.
    static constexpr int kMaxCustomGroups = 256;
    static constexpr std::size_t kMaxKeys = 1024;

    KeyboardSystemStages GetSystemStages();
    void SetSystemStages(const KeyboardSystemStages& stages);

    // The colours of one custom group; what the group lacks is written as zeros.
    std::vector<KeyColor> GetCustomLightColors(int group, std::size_t keyCount);
    void SetCustomLightColors(const std::vector<KeyColor>& colors, int group);

    int GetCustomGroupIndex();
    void SetCustomGroupIndex(int group);

private:
    KeyboardSystemStages systemStages_;
    std::vector<KeyColor> customColors_;
    int customGroup_ = 0;
};
