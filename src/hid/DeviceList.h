#pragma once
// The main window's device list: one element per USB device table row, claimed while its
// interface is present. The grab thread claims and frees entries while the UI thread reads
// them, so every access goes through the list's lock and readers get copies.

#include <mutex>
#include <vector>

#include "hid/UsbDeviceTables.h"

class DeviceList {
public:
    // A copy of the USB device table, every entry free.
    DeviceList();

    // The number of entries: the rows of the table in use, fixed once start-up added its rows.
    static int Size() { return static_cast<int>(UsbDeviceTable().size()); }
    static bool IsValidIndex(int index) { return index >= 0 && index < Size(); }
    // Same vendor, product, interface, collection, kind, role, usage page and usage.
    static bool SameEntry(const UsbDeviceEntry& first, const UsbDeviceEntry& second);
    // Rows without vendor and product stand for families this build does not match.
    static bool IsReachable(const UsbDeviceEntry& entry) {
        return entry.vid != 0 || entry.pid != 0;
    }

    // A copy of the entry; index must be valid.
    UsbDeviceEntry Entry(int index) const;

    // No entry is free (free: not connected and no path).
    bool AllEntriesConnected() const;
    // No entry that an interface can claim is free: enumerating would find nothing new.
    bool AllReachableEntriesConnected() const;
    // Some table row and some free entry have the work entry's vendor, product, collection and
    // interface number.
    bool PrematchPath(const UsbDeviceEntry& work) const;
    // Takes kind and role from the first table row matching the work entry's vendor, product,
    // collection, interface, usage page and usage, then claims the first free entry with those
    // six values and the path. Its index, or -1.
    int ClaimEntry(UsbDeviceEntry& work);
    // Frees a connected entry; false when it was not connected.
    bool ReleaseEntry(int index);
    // Indexes of the connected entries with their paths.
    std::vector<std::pair<int, std::string>> ConnectedEntries() const;
    // The entry has a partner that is connected with a path and points back to it.
    bool PartnerConnected(int index) const;

private:
    static bool IsFree(const UsbDeviceEntry& entry) {
        return entry.connected == 0 && entry.devicePath.empty();
    }

    mutable std::mutex lock;
    std::vector<UsbDeviceEntry> entries;
};
