#include "hid/DeviceList.h"

#include <algorithm>

namespace {

bool SameFourValues(const UsbDeviceEntry& first, const UsbDeviceEntry& second) {
    return first.vid == second.vid && first.pid == second.pid &&
           first.collection == second.collection && first.interfaceNumber == second.interfaceNumber;
}

bool SameSixValues(const UsbDeviceEntry& first, const UsbDeviceEntry& second) {
    return SameFourValues(first, second) && first.usagePage == second.usagePage &&
           first.usage == second.usage;
}

}  // namespace

DeviceList::DeviceList() : entries(UsbDeviceTable()) {}

bool DeviceList::SameEntry(const UsbDeviceEntry& first, const UsbDeviceEntry& second) {
    return SameSixValues(first, second) && first.deviceKind == second.deviceKind &&
           first.interfaceRole == second.interfaceRole;
}

UsbDeviceEntry DeviceList::Entry(int index) const {
    std::lock_guard guard(lock);
    return entries.at(static_cast<size_t>(index));
}

bool DeviceList::AllEntriesConnected() const {
    std::lock_guard guard(lock);
    return std::none_of(entries.begin(), entries.end(), IsFree);
}

bool DeviceList::AllReachableEntriesConnected() const {
    std::lock_guard guard(lock);
    return std::none_of(entries.begin(), entries.end(), [](const UsbDeviceEntry& entry) {
        return IsReachable(entry) && IsFree(entry);
    });
}

bool DeviceList::PrematchPath(const UsbDeviceEntry& work) const {
    if (!IsReachable(work)) {
        return false;
    }
    const auto& table = UsbDeviceTable();
    const bool inTable = std::any_of(table.begin(), table.end(), [&](const UsbDeviceEntry& row) {
        return SameFourValues(row, work);
    });
    std::lock_guard guard(lock);
    return inTable && std::any_of(entries.begin(), entries.end(), [&](const UsbDeviceEntry& e) {
               return IsFree(e) && SameFourValues(e, work);
           });
}

int DeviceList::ClaimEntry(UsbDeviceEntry& work) {
    if (!IsReachable(work)) {
        return -1;
    }
    const int row = FindClaimingRow(work.vid, work.pid, work.interfaceNumber, work.collection,
                                    work.usagePage, work.usage);
    if (row < 0) {
        return -1;
    }
    const UsbDeviceEntry& tableRow = UsbDeviceTable()[static_cast<size_t>(row)];
    work.deviceKind = tableRow.deviceKind;
    work.interfaceRole = tableRow.interfaceRole;
    std::lock_guard guard(lock);
    for (size_t index = 0; index < entries.size(); ++index) {
        UsbDeviceEntry& entry = entries[index];
        if (IsFree(entry) && SameSixValues(entry, work) && entry.deviceKind == work.deviceKind &&
            entry.interfaceRole == work.interfaceRole) {
            entry.connected = 1;
            entry.devicePath = work.devicePath;
            return static_cast<int>(index);
        }
    }
    return -1;
}

bool DeviceList::ReleaseEntry(int index) {
    std::lock_guard guard(lock);
    UsbDeviceEntry& entry = entries.at(static_cast<size_t>(index));
    const bool wasConnected = entry.connected != 0;
    entry.connected = 0;
    entry.devicePath.clear();
    return wasConnected;
}

std::vector<std::pair<int, std::string>> DeviceList::ConnectedEntries() const {
    std::lock_guard guard(lock);
    std::vector<std::pair<int, std::string>> connected;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].connected != 0) {
            connected.emplace_back(static_cast<int>(index), entries[index].devicePath);
        }
    }
    return connected;
}

bool DeviceList::PartnerConnected(int index) const {
    if (!IsValidIndex(index)) {
        return false;
    }
    std::lock_guard guard(lock);
    const UsbDeviceEntry& entry = entries[static_cast<size_t>(index)];
    if (entry.hasPartner == 0 || !IsValidIndex(entry.partnerIndex)) {
        return false;
    }
    const UsbDeviceEntry& partner = entries[entry.partnerIndex];
    return partner.connected != 0 && !partner.devicePath.empty() && partner.partnerIndex == index;
}
