#pragma once
// The compiled-in tables of supported devices: which HID interfaces the program accepts (USB
// device table), how a found family becomes a device object and page (device option and device
// page tables), and which components the update window lists (component table).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Device kinds.
constexpr uint16_t kKindKeyboard = 1;
constexpr uint16_t kKindMouse = 2;
constexpr uint16_t kKindMousePad = 3;
constexpr uint16_t kKindMouseReceiver = 6;
constexpr uint16_t kKindHeadset = 7;
constexpr uint16_t kKindKeyboardReceiver = 9;

// Interface roles.
constexpr uint16_t kRoleCommand = 0;     // usage page 0xFF1C, usage 0x92
constexpr uint16_t kRoleConsumer = 255;  // usage page 0x000C, usage 0x01

// One row of the USB device table and one element of the main window's device list.
struct UsbDeviceEntry {
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t interfaceNumber = 0;
    uint16_t collection = 0;
    uint16_t deviceKind = 0;
    uint16_t interfaceRole = 0;
    uint16_t connected = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t hasPartner = 0;
    uint16_t partnerIndex = 0;
    std::string devicePath;
};

// The compiled-in rows: the table every build starts from.
constexpr size_t kUsbDeviceTableSize = 11;
const std::array<UsbDeviceEntry, kUsbDeviceTableSize>& BuiltInUsbDeviceTable();

// The rows in use: the built-in rows followed by the rows added from data files. List index and
// table index stay the same number throughout the run.
const std::vector<UsbDeviceEntry>& UsbDeviceTable();
// Appends rows whose partner indexes count inside `rows`; they are made to count in the whole
// table. Only at start-up, before discovery or any device list reads the table.
void AppendUsbDeviceRows(const std::vector<UsbDeviceEntry>& rows);
// Back to the built-in rows alone (tests).
void RestoreBuiltInUsbDeviceRows();
// True when the row came from a data file rather than the built-in table.
bool IsDataRow(size_t index);

struct DeviceOptionEntry {
    const char* optionXml;
    const char* tabHeaderName;
    const char* powerSwitchName;
    const char* familyName;
    int32_t familyIndex0;
    int32_t familyIndex1;
    int32_t familyFlag;
    int32_t familyType;
    int32_t vid;
    int32_t pid;
    int32_t deviceKind;
    int32_t interfaceRole;
};

struct DevicePageEntry {
    int32_t lightCount;
    int32_t keyCount;
    int32_t hasPower;
    int32_t reserved;
    const char* pageXml;
    const char* lightName;
};

struct ComponentEntry {
    int32_t componentType = 0;
    int32_t updatable = 0;
    int32_t version = 0;
    std::string vendorName;
    std::string modelCode;
    std::string productName;
    std::string shortName;
    std::string versionText;
};

// Rows of the device option, device page and component tables, in family order.
constexpr size_t kFamilyCount = 4;
constexpr int kFamilyMouse = 0;
constexpr int kFamilyKeyboard = 1;
constexpr int kFamilyMousePad = 2;
constexpr int kFamilyHeadset = 3;

const std::array<DeviceOptionEntry, kFamilyCount>& DeviceOptionTable();
const std::array<DevicePageEntry, kFamilyCount>& DevicePageTable();
const std::array<ComponentEntry, kFamilyCount>& ComponentTable();

// The first USB device table row with these four values, or -1.
int FindTableRow(uint16_t deviceKind, uint16_t interfaceRole, uint16_t vid, uint16_t pid);
// The first device option table row with these four values, or -1 (no device object then). A
// product added by a data row has its own vendor and product, so it takes its family's row by
// device kind and role.
int FindOptionRow(uint16_t vid, uint16_t pid, uint16_t deviceKind, uint16_t interfaceRole);
// The first USB device table row an interface with these values claims, or -1.
int FindClaimingRow(uint16_t vid, uint16_t pid, uint16_t interfaceNumber, uint16_t collection,
                    uint16_t usagePage, uint16_t usage);

// What the component list needs to know of one device object that has a selector item.
enum class ChannelPath { Closed, Wired, Receiver };
struct ComponentDevice {
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t deviceKind = 0;
    uint16_t interfaceRole = 0;
    ChannelPath channel = ChannelPath::Closed;
    uint16_t wiredReleaseNumber = 0;     // HID attributes' version of the wired interface
    uint16_t receiverReleaseNumber = 0;  // and of the receiver interface
    bool selected = false;
};

// The components handed to the update window: the component table with each device's firmware
// version and the installed program version filled in, rows whose version stays 0 left out.
// `installedProgramVersion` comes from the settings store ("DisplayVersion"; 0 when missing).
std::vector<ComponentEntry> FillComponentList(std::span<const ComponentDevice> devices,
                                              int32_t installedProgramVersion);
