#include "devices/mouse/MouseProfileSync.h"

void LoadMouseProfile(CMouseProfiledata& profile, MouseController& controller) {
    controller.SetStages(profile.GetDpiStages());
    const int active = profile.GetActiveStage();
    controller.SetActiveStage(active >= 0 && active < static_cast<int>(MouseController::kStageCount)
                                  ? static_cast<uint8_t>(active)
                                  : 0);
    controller.SelectReportRate(profile.GetSystemStages().reportRateStep);
    controller.SetLight(profile.GetLightInfo());
    controller.SetCorrections(profile.GetCorrectInfo());
}

bool StoreMouseReadInProfile(int readResult, const MouseController& controller,
                             CMouseProfiledata& profile) {
    if (readResult != kCommandSuccess) {
        return true;
    }
    profile.SetActiveStage(controller.ActiveStage());
    profile.SetLightInfo(controller.Light());
    return profile.Save();
}

bool StoreMouseStagesInProfile(const MouseController& controller, CMouseProfiledata& profile) {
    profile.SetDpiStages(controller.Stages());
    profile.SetActiveStage(controller.ActiveStage());
    MouseSystemStages system = profile.GetSystemStages();
    system.reportRateStep = controller.ReportRate();
    profile.SetSystemStages(system);
    return profile.Save();
}
