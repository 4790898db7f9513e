#pragma once
// One HID top-level collection: lists the collections present, opens one by its device path,
// knows its attributes and capabilities, and does timed reads and writes of whole reports that
// another thread can abort with Close.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "hid/HidBackend.h"
#include "hid/HidDataItems.h"
#include "hid/HidReportDescriptor.h"

// The numbers a device path carries in its tags; each 0 when its tag is absent.
struct HidPathIds {
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t interfaceNumber = 0;
    uint16_t collection = 0;
};

// Reads the hexadecimal numbers after the first case-insensitive "vid_", "pid_", "&mi_" and
// "&col", each truncated to 16 bits.
HidPathIds ParseDevicePath(std::string_view path);

class CHidDevice {
public:
    // Uses the process-wide backends (hidraw and the simulated-product bus).
    CHidDevice();
    explicit CHidDevice(IHidBackend& backend);
    ~CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    bool Enumerate();
    // The next path of the last enumeration, or null at the end.
    const std::string* NextPath();
    void FreePaths();
    uint32_t PathCount() const { return static_cast<uint32_t>(pathList.size()); }

    bool Open(const std::string& path, bool readAccess, bool writeAccess, bool overlapped,
              bool exclusiveWrite);
    void Close();
    bool IsOpen() const;
    // True when open on the interface that is at its path now; false when closed or stale.
    bool IsCurrent() const;
    // The open connection's IHidConnection::PlugIdentity; empty when closed.
    std::string PlugIdentity() const;

    // 1 when one whole report was read or written within the timeout (negative: no limit);
    // 0 on timeout, failure or Close from another thread, with nothing left pending.
    int Read(uint8_t* buffer, size_t bytes, size_t& bytesRead, int timeoutMs);
    int Write(const uint8_t* buffer, size_t bytes, size_t& bytesWritten, int timeoutMs);

    bool UnpackReport(const uint8_t* report, size_t length, HidReportType type);

    const HidAttributes& Attributes() const { return attributes; }
    const HidCaps& Caps() const { return caps; }
    const std::string& DevicePath() const { return devicePath; }
    uint32_t InterfaceNumber() const { return interfaceNumber; }
    uint32_t CollectionNumber() const { return collection; }
    const std::vector<HidDataItem>& DataItems(HidReportType type) const;

private:
    std::shared_ptr<IHidConnection> CurrentConnection() const;

    IHidBackend& backend;
    std::vector<std::string> pathList;
    uint32_t pathCursor = 0;
    HidOpenFlags openFlags;
    std::string devicePath;
    HidAttributes attributes;
    HidCaps caps;
    // Guards the collection and data items: a synchronisation thread may be unpacking a report
    // it has just read while the UI thread closes or reopens the interface.
    mutable std::mutex tablesMutex;
    HidTopLevelCollection openCollection;
    std::vector<HidDataItem> dataItems[3];
    uint32_t interfaceNumber = 0;
    uint32_t collection = 0;

    // Guards `connection`: a reader keeps its own reference, so Close from another thread can
    // abort and drop the connection while the read unwinds safely.
    mutable std::mutex connectionMutex;
    std::shared_ptr<IHidConnection> connection;
    std::atomic<bool> reading{false};
    std::atomic<bool> writing{false};
};
