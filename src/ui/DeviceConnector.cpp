#include "ui/DeviceConnector.h"

#include <algorithm>

#include "hid/HidBackend.h"
#include "platform/DebugLog.h"
#include "protocol/COstrevanUSBDevice.h"
#include "ui/IDeviceHost.h"

namespace {

bool IsReceiverKind(int kind) {
    return kind == kKindKeyboardReceiver || kind == kKindMouseReceiver;
}

bool IsWiredPartnerKind(int kind) {
    return kind == kKindKeyboard || kind == kKindMouse;
}

bool SameProduct(const UsbDeviceEntry& first, const UsbDeviceEntry& second) {
    return first.vid == second.vid && first.pid == second.pid &&
           first.deviceKind == second.deviceKind;
}

const char* ArrivalLine(int kind) {
    switch (kind) {
        case kKindKeyboard:
        case kKindKeyboardReceiver:
            return "添加一个键盘设备";
        case kKindMouse:
        case kKindMouseReceiver:
            return "添加一个鼠标设备";
        case kKindMousePad:
            return "添加一个鼠标垫设备";
        default:
            return nullptr;
    }
}

const char* LossLine(int kind) {
    switch (kind) {
        case kKindKeyboard:
        case kKindKeyboardReceiver:
            return "删除一个键盘设备";
        case kKindMouse:
        case kKindMouseReceiver:
            return "删除一个鼠标设备";
        case kKindMousePad:
            return "删除一个鼠标垫设备";
        default:
            return nullptr;
    }
}

void WriteLine(const char* line) {
    if (line != nullptr) {
        DebugLog::Write(line);
    }
}

}  // namespace

DeviceConnector::DeviceConnector(IDeviceHost& deviceHost, DeviceList& deviceList,
                                 IHidBackend& hidBackend)
    : host(deviceHost), list(deviceList), backend(hidBackend) {}

COstrevanUSBDevice* DeviceConnector::FindDevice(const UsbDeviceEntry& identity) const {
    for (COstrevanUSBDevice* device : host.Devices()) {
        if (device != nullptr && DeviceList::SameEntry(device->Identity(), identity)) {
            return device;
        }
    }
    return nullptr;
}

UsbDeviceEntry DeviceConnector::IdentityEntry(int index) const {
    UsbDeviceEntry entry = list.Entry(index);
    if (entry.interfaceRole == kRoleConsumer) {
        for (int other = 0; other < DeviceList::Size(); ++other) {
            const UsbDeviceEntry candidate = list.Entry(other);
            if (SameProduct(candidate, entry) && candidate.interfaceRole == kRoleCommand) {
                entry = candidate;
                index = other;
                break;
            }
        }
        if (entry.interfaceRole != kRoleCommand) {
            return entry;
        }
    }
    if (IsReceiverKind(entry.deviceKind) && entry.hasPartner != 0 &&
        DeviceList::IsValidIndex(entry.partnerIndex)) {
        const UsbDeviceEntry partner = list.Entry(entry.partnerIndex);
        if (partner.partnerIndex == index) {
            return partner;
        }
    }
    return entry;
}

void DeviceConnector::OnDeviceArrived(int index) {
    if (!DeviceList::IsValidIndex(index)) {
        return;
    }
    const UsbDeviceEntry entry = list.Entry(index);
    const UsbDeviceEntry identity = IdentityEntry(index);
    WriteLine(ArrivalLine(entry.deviceKind));
    // Device objects outlive their product, so a returning product finds its own again.
    if (FindDevice(identity) == nullptr && identity.interfaceRole == kRoleCommand) {
        CreateDevice(identity);
    }
    // An interface that did not open brings nothing new to show, and is tried again on every
    // scan: bringing the window up each time would only get in the user's way.
    if (Connect(index)) {
        host.RefreshDeviceDisplay();
    }
}

void DeviceConnector::CreateDevice(const UsbDeviceEntry& identity) {
    const int optionRow =
        FindOptionRow(identity.vid, identity.pid, identity.deviceKind, kRoleCommand);
    if (optionRow < 0) {
        return;
    }
    host.CreateFamilyDevice(identity, optionRow);
}

bool DeviceConnector::Connect(int index) {
    const UsbDeviceEntry entry = list.Entry(index);
    if (entry.interfaceRole == kRoleConsumer) {
        if (!AttachConsumer(index)) {
            ReleaseUnopened(index);
            return false;
        }
        return true;
    }
    if (list.PartnerConnected(index)) {
        if (IsWiredPartnerKind(entry.deviceKind)) {
            SwitchPaths(index);
        }
        return true;
    }
    const UsbDeviceEntry identity = IdentityEntry(index);
    COstrevanUSBDevice* device = FindDevice(identity);
    if (device == nullptr) {
        return true;
    }
    const bool viaReceiver = IsReceiverKind(entry.deviceKind);
    CCommandChannel& channel = device->Channel();
    if (!channel.IsOpen()) {
        if (!channel.OpenPath(entry.devicePath, viaReceiver ? kLinkReceiver : kLinkWired)) {
            ReleaseUnopened(index);
            return false;
        }
        device->SetIdentity(identity);
    }
    if (!host.HasSelectorItem(device)) {
        return true;
    }
    if (!viaReceiver) {
        host.ShowSelectorItem(device, true, host.CountShownItems() == 0);
    }
    host.StartDeviceClock(device);
    return true;
}

void DeviceConnector::ReleaseUnopened(int index) {
    const UsbDeviceEntry entry = list.Entry(index);
    const std::string problem = backend.AccessProblem(entry.devicePath);
    DebugLog::Write("cannot open " + entry.devicePath + (problem.empty() ? "" : ": " + problem));
    list.ReleaseEntry(index);
    // A product unplugged between the scan and this open has nothing to tell.
    std::vector<std::string> present;
    if (backend.Enumerate(present) &&
        std::find(present.begin(), present.end(), entry.devicePath) == present.end()) {
        return;
    }
    // The next scans claim it again and fail the same way: once is enough to tell.
    if (toldOpenFailures.insert(problem.empty() ? entry.devicePath : problem).second) {
        host.TellOpenFailure(entry.devicePath, problem);
    }
}

void DeviceConnector::SwitchPaths(int index) {
    const UsbDeviceEntry entry = list.Entry(index);
    if (entry.hasPartner == 0 || !DeviceList::IsValidIndex(entry.partnerIndex)) {
        return;
    }
    const UsbDeviceEntry partner = list.Entry(entry.partnerIndex);
    COstrevanUSBDevice* device = FindDevice(entry);
    if (device == nullptr) {
        device = FindDevice(partner);
    }
    if (device == nullptr) {
        return;
    }
    CCommandChannel& channel = device->Channel();
    const bool toCable = channel.IsWireless();
    const std::string& path = toCable ? entry.devicePath : partner.devicePath;
    const bool hasItem = host.HasSelectorItem(device);
    channel.SetOpen(false);
    if (!channel.OpenPath(path, toCable ? kLinkWired : kLinkReceiver)) {
        // The channel stays on the link it had: to the cable, the receiver still carries the
        // product; to the receiver, the cable is gone and the product with it. The entry that
        // did not open is claimed again on the next scan.
        ReleaseUnopened(toCable ? index : entry.partnerIndex);
        if (toCable) {
            channel.SetOpen(true);
        } else {
            CloseDevice(index);
        }
        return;
    }
    if (hasItem) {
        // What the old path answers from now on belongs to a connection that is gone.
        host.StopDeviceClock(device);
    }
    if (toCable) {
        // The clock's battery timer reads the battery 50 ms after it connects.
        if (hasItem) {
            host.StartDeviceClock(device);
            host.SendReachable(device->FamilyIndex(), 1);
            host.CloseSettingsWindow();
        }
        return;
    }
    // The cable is gone: its handle would only fail.
    channel.ClosePath(kLinkWired);
    if (hasItem) {
        host.ConnectThroughReceiver(device);
    }
}

void DeviceConnector::OnDeviceLost(int index) {
    if (!DeviceList::IsValidIndex(index)) {
        return;
    }
    const UsbDeviceEntry entry = list.Entry(index);
    WriteLine(LossLine(entry.deviceKind));
    if (entry.interfaceRole == kRoleConsumer) {
        DetachConsumer(index);
        return;
    }
    if (entry.deviceKind == kKindKeyboard) {
        DebugLog::Write("键盘设备丢失");
    } else if (entry.deviceKind == kKindMouse) {
        DebugLog::Write("鼠标设备丢失");
    }
    if (!list.PartnerConnected(index)) {
        CloseDevice(index);
    } else if (IsWiredPartnerKind(entry.deviceKind)) {
        SwitchPaths(index);
    } else if (COstrevanUSBDevice* device = FindDevice(IdentityEntry(index))) {
        // The cable carries the product on; only the receiver's stale handle goes.
        device->Channel().ClosePath(kLinkReceiver);
    }
}

void DeviceConnector::CloseDevice(int index) {
    COstrevanUSBDevice* device = FindDevice(IdentityEntry(index));
    if (device == nullptr) {
        return;
    }
    CCommandChannel& channel = device->Channel();
    channel.SetOpen(false);
    channel.ClosePath(kLinkWired);
    channel.ClosePath(kLinkReceiver);
    if (host.HasSelectorItem(device)) {
        host.StopDeviceClock(device);
        host.HideSelectorItem(device);
    }
}

bool DeviceConnector::ForEachConsumerOwner(int index, const ConsumerAction& action) {
    const UsbDeviceEntry entry = list.Entry(index);
    const bool viaReceiver = IsReceiverKind(entry.deviceKind);
    UsbDeviceEntry owner = entry;
    if (viaReceiver && entry.hasPartner != 0 && DeviceList::IsValidIndex(entry.partnerIndex)) {
        owner = list.Entry(entry.partnerIndex);
    }
    const int linkType = viaReceiver ? kLinkReceiver : kLinkWired;
    bool all = true;
    for (COstrevanUSBDevice* device : host.Devices()) {
        if (device == nullptr || !SameProduct(device->Identity(), owner)) {
            continue;
        }
        CCommandChannel& notify = device->NotifyChannel();
        all = action(*device, viaReceiver ? notify.Receiver() : notify.Wired(), linkType, entry) &&
              all;
    }
    return all;
}

bool DeviceConnector::AttachConsumer(int index) {
    return ForEachConsumerOwner(index, [](COstrevanUSBDevice& device, CHidDevice& consumer,
                                          int linkType, const UsbDeviceEntry& entry) {
        if (consumer.IsOpen()) {
            // A stale handle from before a replug: the reader goes with it. Stopping the reader
            // closes the handle it reads through, which ends a read it is waiting in.
            device.StopSyncThread(linkType);
            consumer.Close();
        }
        bool opened = false;
        {
            std::lock_guard guard(device.NotifyLock(linkType));
            opened = consumer.Open(entry.devicePath, true, true, true, false);
        }
        if (opened) {
            device.StartSyncThread(linkType);
        }
        return opened;
    });
}

void DeviceConnector::DetachConsumer(int index) {
    ForEachConsumerOwner(index, [](COstrevanUSBDevice& device, CHidDevice& consumer, int linkType,
                                   const UsbDeviceEntry& /*entry*/) {
        if (consumer.IsOpen()) {
            // Stopping the reader closes the handle it reads through, which ends a read it is
            // waiting in.
            device.StopSyncThread(linkType);
            consumer.Close();
        }
        return true;
    });
}

bool DeviceConnector::HoldsStaleHandle(int index) {
    const UsbDeviceEntry entry = list.Entry(index);
    const auto stale = [&entry](const CHidDevice& iface) {
        return iface.IsOpen() && iface.DevicePath() == entry.devicePath && !iface.IsCurrent();
    };
    if (entry.interfaceRole == kRoleConsumer) {
        bool found = false;
        ForEachConsumerOwner(
            index, [&](COstrevanUSBDevice&, CHidDevice& consumer, int, const UsbDeviceEntry&) {
                found = found || stale(consumer);
                return true;
            });
        return found;
    }
    COstrevanUSBDevice* device = FindDevice(IdentityEntry(index));
    if (device == nullptr) {
        return false;
    }
    CCommandChannel& channel = device->Channel();
    return stale(IsReceiverKind(entry.deviceKind) ? channel.Receiver() : channel.Wired());
}

int DeviceConnector::CheckOpenInterfaces() {
    int stale = 0;
    for (const auto& [index, path] : list.ConnectedEntries()) {
        if (!HoldsStaleHandle(index)) {
            continue;
        }
        ++stale;
        DebugLog::Write("stale handle on " + path + ": opened again");
        // The grab thread may have seen it go at the same moment: only one of us handles it.
        if (list.ReleaseEntry(index)) {
            OnDeviceLost(index);
        }
    }
    return stale;
}
