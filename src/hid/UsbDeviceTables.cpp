#include "hid/UsbDeviceTables.h"

#include <algorithm>
#include <iterator>

namespace {

UsbDeviceEntry Row(uint16_t vid, uint16_t pid, uint16_t interfaceNumber, uint16_t collection,
                   uint16_t deviceKind, uint16_t interfaceRole, uint16_t usagePage, uint16_t usage,
                   uint16_t hasPartner, uint16_t partnerIndex) {
    UsbDeviceEntry entry;
    entry.vid = vid;
    entry.pid = pid;
    entry.interfaceNumber = interfaceNumber;
    entry.collection = collection;
    entry.deviceKind = deviceKind;
    entry.interfaceRole = interfaceRole;
    entry.usagePage = usagePage;
    entry.usage = usage;
    entry.hasPartner = hasPartner;
    entry.partnerIndex = partnerIndex;
    return entry;
}

constexpr const char* kOptionXml = "XML/CustomControlXML/DeviceOption.xml";

std::vector<UsbDeviceEntry>& MergedRows() {
    static std::vector<UsbDeviceEntry> rows(BuiltInUsbDeviceTable().begin(),
                                            BuiltInUsbDeviceTable().end());
    return rows;
}

}  // namespace

const std::array<UsbDeviceEntry, kUsbDeviceTableSize>& BuiltInUsbDeviceTable() {
    // clang-format off
    static const std::array<UsbDeviceEntry, kUsbDeviceTableSize> table = {
        //  vid     pid     if col kind                   role           page    usage partner index
        Row(0x320F, 0x5055, 1, 4, kKindKeyboard,         kRoleCommand,  0xFF1C, 0x92, 1, 2),
        Row(0x320F, 0x5055, 1, 3, kKindKeyboard,         kRoleConsumer, 0x000C, 0x01, 1, 3),
        Row(0x320F, 0x5088, 1, 4, kKindKeyboardReceiver, kRoleCommand,  0xFF1C, 0x92, 1, 0),
        Row(0x320F, 0x5088, 1, 3, kKindKeyboardReceiver, kRoleConsumer, 0x000C, 0x01, 1, 1),
        Row(0,      0,      1, 4, kKindMouse,            kRoleCommand,  0xFF1C, 0x92, 1, 6),
        Row(0,      0,      1, 3, kKindMouse,            kRoleConsumer, 0x000C, 0x01, 1, 7),
        Row(0,      0,      1, 4, kKindMouseReceiver,    kRoleCommand,  0xFF1C, 0x92, 1, 4),
        Row(0,      0,      1, 3, kKindMouseReceiver,    kRoleConsumer, 0x000C, 0x01, 1, 5),
        Row(0,      0,      1, 4, kKindMousePad,         kRoleCommand,  0xFF1C, 0x92, 0, 0),
        Row(0,      0,      1, 3, kKindMousePad,         kRoleConsumer, 0x000C, 0x01, 0, 0),
        Row(0,      0,      3, 0, kKindHeadset,          kRoleCommand,  0x000C, 0x01, 0, 0),
    };
    // clang-format on
    return table;
}

const std::vector<UsbDeviceEntry>& UsbDeviceTable() {
    return MergedRows();
}

void AppendUsbDeviceRows(const std::vector<UsbDeviceEntry>& rows) {
    std::vector<UsbDeviceEntry>& merged = MergedRows();
    const auto base = static_cast<uint16_t>(merged.size());
    for (UsbDeviceEntry row : rows) {
        if (row.hasPartner != 0) {
            row.partnerIndex = static_cast<uint16_t>(row.partnerIndex + base);
        }
        row.connected = 0;
        row.devicePath.clear();
        merged.push_back(std::move(row));
    }
}

void RestoreBuiltInUsbDeviceRows() {
    MergedRows().assign(BuiltInUsbDeviceTable().begin(), BuiltInUsbDeviceTable().end());
}

bool IsDataRow(size_t index) {
    return index >= kUsbDeviceTableSize && index < MergedRows().size();
}

const std::array<DeviceOptionEntry, kFamilyCount>& DeviceOptionTable() {
    // clang-format off
    static const std::array<DeviceOptionEntry, kFamilyCount> table = {{
        {kOptionXml, "tab_header_device", "device_power_switch", "mouse",    0, 0,  0, 1, 0,      0,      kKindMouse,    kRoleCommand},
        {kOptionXml, "tab_header_device", "device_power_switch", "keyboard", 1, 1, -1, 0, 0x320F, 0x5055, kKindKeyboard, kRoleCommand},
        {kOptionXml, "tab_header_device", "device_power_switch", "MousePad", 2, 2,  1, 2, 0,      0,      kKindMousePad, kRoleCommand},
        {kOptionXml, "tab_header_device", "device_power_switch", "HD",       3, 3, -1, 3, 0,      0,      kKindHeadset,  kRoleCommand},
    }};
    // clang-format on
    return table;
}

const std::array<DevicePageEntry, kFamilyCount>& DevicePageTable() {
    // clang-format off
    static const std::array<DevicePageEntry, kFamilyCount> table = {{
        {15,  11,  1, -1, "XML/DeviceXml/mousedevice.xml",    "tevro_light"},
        {170, 170, 1, -1, "XML/DeviceXml/keyboarddevice.xml", "tevro_light"},
        {15,  0,   0, -1, "XML/DeviceXml/mousepaddevice.xml", "tevro_light"},
        {13,  0,   0, -1, "XML/DeviceXml/ri6533device.xml",   "tevro_light"},
    }};
    // clang-format on
    return table;
}

const std::array<ComponentEntry, kFamilyCount>& ComponentTable() {
    // clang-format off
    static const std::array<ComponentEntry, kFamilyCount> table = {{
        {1, 1, 0, "TEVRO", "QP72M31B",   "MS",              "MS",              ""},
        {1, 1, 0, "TEVRO", "QP72M30B",   "DRAVUN MOSKERAL", "DRAVUN MOSKERAL", ""},
        {2, 1, 0, "TEVRO", "QP72M05B_1", "Z38",             "Z38",             ""},
        {0, 1, 0, "TEVRO", "ALL",        "DRAVUN MOSKERAL", "AP",              "V1002"},
    }};
    // clang-format on
    return table;
}

int FindTableRow(uint16_t deviceKind, uint16_t interfaceRole, uint16_t vid, uint16_t pid) {
    const auto& table = UsbDeviceTable();
    for (size_t index = 0; index < table.size(); ++index) {
        const UsbDeviceEntry& row = table[index];
        if (row.deviceKind == deviceKind && row.interfaceRole == interfaceRole && row.vid == vid &&
            row.pid == pid) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int FindOptionRow(uint16_t vid, uint16_t pid, uint16_t deviceKind, uint16_t interfaceRole) {
    const auto& table = DeviceOptionTable();
    for (size_t index = 0; index < table.size(); ++index) {
        const DeviceOptionEntry& row = table[index];
        if (row.vid == vid && row.pid == pid && row.deviceKind == deviceKind &&
            row.interfaceRole == interfaceRole) {
            return static_cast<int>(index);
        }
    }
    const int usbRow = FindTableRow(deviceKind, interfaceRole, vid, pid);
    if (usbRow < 0 || !IsDataRow(static_cast<size_t>(usbRow))) {
        return -1;
    }
    for (size_t index = 0; index < table.size(); ++index) {
        if (table[index].deviceKind == deviceKind && table[index].interfaceRole == interfaceRole) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int FindClaimingRow(uint16_t vid, uint16_t pid, uint16_t interfaceNumber, uint16_t collection,
                    uint16_t usagePage, uint16_t usage) {
    const auto& table = UsbDeviceTable();
    for (size_t index = 0; index < table.size(); ++index) {
        const UsbDeviceEntry& row = table[index];
        if (row.vid == vid && row.pid == pid && row.interfaceNumber == interfaceNumber &&
            row.collection == collection && row.usagePage == usagePage && row.usage == usage) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::vector<ComponentEntry> FillComponentList(std::span<const ComponentDevice> devices,
                                              int32_t installedProgramVersion) {
    std::array<ComponentEntry, kFamilyCount> rows = ComponentTable();
    for (const ComponentDevice& device : devices) {
        const int row =
            FindOptionRow(device.vid, device.pid, device.deviceKind, device.interfaceRole);
        if (row < 0) {
            continue;
        }
        ComponentEntry& component = rows[static_cast<size_t>(row)];
        switch (device.channel) {
            case ChannelPath::Closed:
                component.version = 0;
                break;
            case ChannelPath::Wired:
                component.version = device.wiredReleaseNumber;
                break;
            case ChannelPath::Receiver:
                if (device.selected) {
                    component.version = device.receiverReleaseNumber;
                    component.updatable = -1;
                }
                break;
        }
    }
    rows.back().version = installedProgramVersion;

    std::vector<ComponentEntry> listed;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(listed),
                 [](const ComponentEntry& component) { return component.version != 0; });
    return listed;
}
