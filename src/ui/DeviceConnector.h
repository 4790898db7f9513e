#pragma once
// The main window's handlers of the grab thread's arrival and loss messages: they create a
// family's device object the first time its product is seen, open its channel on the cable or
// the receiver, switch between the two as paths come and go, and attach the consumer-control
// interfaces. UI thread only.

#include <functional>
#include <set>
#include <string>

#include "hid/DeviceList.h"

class CHidDevice;
class IHidBackend;
class COstrevanUSBDevice;
class IDeviceHost;

class DeviceConnector {
public:
    // `backend` says why an interface did not open and whether it is still there.
    DeviceConnector(IDeviceHost& host, DeviceList& list, IHidBackend& backend);

    // Message 3090 and 3091 with a device list index; an index outside the list is ignored.
    void OnDeviceArrived(int index);
    void OnDeviceLost(int index);

    // After a sleep: every open interface whose node went away or now holds another device is
    // closed and its entry handled as lost, so the next scan opens it afresh; a stale handle is
    // never used again. Returns how many were stale.
    int CheckOpenInterfaces();

    // The device object whose identity is the product's command entry (SameEntry), or null.
    COstrevanUSBDevice* FindDevice(const UsbDeviceEntry& identity) const;

private:
    // The entry a device's identity holds for the product that entry `index` belongs to.
    UsbDeviceEntry IdentityEntry(int index) const;
    void CreateDevice(const UsbDeviceEntry& identity);
    // False when the entry's interface did not open: the entry is then released for the next
    // scan to claim again, and the user told why.
    bool Connect(int index);
    void ReleaseUnopened(int index);
    // True when the interface of entry `index` is open on its path through a stale handle.
    bool HoldsStaleHandle(int index);
    void SwitchPaths(int index);
    void CloseDevice(int index);
    bool AttachConsumer(int index);
    void DetachConsumer(int index);
    // Calls `action` for every device of the product whose consumer-control entry `index` is,
    // with the device's consumer interface on that entry's path (cable or receiver).
    using ConsumerAction = std::function<bool(COstrevanUSBDevice&, CHidDevice&, int linkType,
                                              const UsbDeviceEntry& entry)>;
    // False when an action returned false.
    bool ForEachConsumerOwner(int index, const ConsumerAction& action);

    IDeviceHost& host;
    DeviceList& list;
    IHidBackend& backend;
    // The open failures the user has been told of, by problem (by path when unknown).
    std::set<std::string> toldOpenFailures;
};
