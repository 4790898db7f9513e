#pragma once
// Moves the mouse's settings between its profile document and its device logic: the profile is
// what the page edits and what a write sends; a read of the device gives the profile back the
// lighting and the active stage, and only a read that succeeded does.

#include "devices/mouse/MouseController.h"
#include "profiles/CMouseProfiledata.h"

// Stages, active stage, report-rate step, lighting and correction presets into the controller.
void LoadMouseProfile(CMouseProfiledata& profile, MouseController& controller);

// After a read of the configuration block: its lighting and active stage into the profile, which
// is saved. With `readResult` other than success the profile is left as it is. False when the
// profile could not be saved.
bool StoreMouseReadInProfile(int readResult, const MouseController& controller,
                             CMouseProfiledata& profile);

// After a page action: the controller's stages, active stage and report-rate step into the
// profile, which is saved; the system settings the mouse does not hold are kept.
bool StoreMouseStagesInProfile(const MouseController& controller, CMouseProfiledata& profile);
