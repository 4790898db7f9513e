#pragma once
// What the discovery handlers need from the main window: the device objects it holds, their
// selector items and pages, and the window's own messages. The main window implements it; the
// handlers run on the UI thread only.

#include <string>
#include <vector>

#include "hid/UsbDeviceTables.h"

class COstrevanUSBDevice;

class IDeviceHost {
public:
    virtual ~IDeviceHost() = default;

    // Creates the family's device object for device-list entry `entry` from device option table
    // row `optionRow`: builds the power control, the page (whose root is the device object) and
    // the selector item, sets the device up, adds them to their layouts and the family's array.
    // Null when a layout fails to build.
    virtual COstrevanUSBDevice* CreateFamilyDevice(const UsbDeviceEntry& entry, int optionRow) = 0;
    // Every device object the window holds, in family order (mice, keyboards, pads, headsets).
    virtual std::vector<COstrevanUSBDevice*> Devices() const = 0;

    // Selector items, addressed by the device object each holds.
    virtual bool HasSelectorItem(const COstrevanUSBDevice* device) const = 0;
    virtual void ShowSelectorItem(COstrevanUSBDevice* device, bool visible, bool select) = 0;
    virtual void HideSelectorItem(COstrevanUSBDevice* device) = 0;
    virtual int CountShownItems() const = 0;
    // The item's connect timer (1001) in 500 ms.
    virtual void StartDeviceClock(COstrevanUSBDevice* device) = 0;
    // Stops the item's timers and drops the answers of its queries still under way.
    virtual void StopDeviceClock(COstrevanUSBDevice* device) = 0;
    // The item's connection through the receiver, on its query worker (link queries, battery,
    // transfer start), then its link watch and the page's first read.
    virtual void ConnectThroughReceiver(COstrevanUSBDevice* device) = 0;

    // Message 3331 to the window: the family (device option row) is reachable or not.
    virtual void SendReachable(int familyIndex, int reachable) = 0;
    virtual void CloseSettingsWindow() = 0;
    // Tells the user a claimed interface did not open; `problem` says why when known (empty
    // otherwise).
    virtual void TellOpenFailure(const std::string& path, const std::string& problem) = 0;
    virtual void RefreshDeviceDisplay() = 0;
};
