#pragma once
// The mouse's profile document: resolution stages, system and report-rate settings and the
// correction presets on top of the shared light and key members.

#include <vector>

#include "profiles/CBasicProfiledata.h"

class CMouseProfiledata : public CBasicProfiledata {
public:
    // The section's stages, none when it has none.
    std::vector<DpiStage> GetDpiStages();
    void SetDpiStages(const std::vector<DpiStage>& stages);

    int GetActiveStage() const { return activeStage_; }
    void SetActiveStage(int stage);

    MouseSystemStages GetSystemStages();
    void SetSystemStages(const MouseSystemStages& stages);

    std::vector<CorrectInfoEntry> GetCorrectInfo();

private:
    std::vector<DpiStage> dpiStages_;
    int activeStage_ = 0;
    MouseSystemStages systemStages_;
    std::vector<CorrectInfoEntry> correctInfo_;
};
