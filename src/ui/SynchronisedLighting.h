#pragma once
// "deng_same_mode": the selected device's effect given to every connected device, then one
// thread (worker slot 8) animating all of them together until a device's own lighting changes
// again (which clears its sync flag).

#include <mutex>
#include <stop_token>
#include <vector>

#include "lighting/SyncLighting.h"

class COstrevanUSBDevice;

class SynchronisedLighting {
public:
    static constexpr std::size_t kSlot = 8;

    // Gives every connected device of `devices` the effect of `selected` (keyboards first, then
    // mice, mouse pads, headsets) and sets their sync flags. False, changing nothing, when the
    // selected effect has no synchronised counterpart.
    bool CopyToAll(COstrevanUSBDevice& selected, const std::vector<COstrevanUSBDevice*>& devices);
    // Every device taking part leaves and is sent its own lighting again.
    void StopAll();
    // The thread's body: 1 ms passes while a device takes part, 1 s naps while none does.
    void Run(std::stop_token stop);

private:
    std::vector<COstrevanUSBDevice*> Taking() const;

    mutable std::mutex lock;  // guards settings and devices, shared with the thread
    SyncLightSettings settings;
    bool settingsChanged = false;
    std::vector<COstrevanUSBDevice*> devices;
};
