#pragma once
// What other programs may ask of the program's lighting, as the session-bus service sees it:
// the light-control flag, game events on the selected device, same mode, and the diagnostics
// report.

#include "platform/qt/LightingBusReport.h"
#include "ui/GameEvents.h"

enum class SameModeOutcome { Done, NoDevice, NoSyncEffect };

class ILightingPeers {
public:
    virtual ~ILightingPeers() = default;
    virtual int LightControl() const = 0;
    // Applies the flag, passes it to the devices and announces it.
    virtual void SetLightControl(int flag) = 0;
    // How many effect numbers the selected device has; 0 when no device is selected.
    virtual int GameEffectCount() = 0;
    // A request already checked against GameEffectCount.
    virtual void ApplyGameEvent(const GameEventRequest& request) = 0;
    virtual LightingReport Report() = 0;
    // On: the selected device's effect to every connected device, animated together
    // ("deng_same_mode"); off: every device taking part leaves it and shows its own lighting again.
    virtual SameModeOutcome SetSameMode(bool on) = 0;
};
