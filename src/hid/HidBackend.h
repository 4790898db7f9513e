#pragma once
// The contract between CHidDevice and the places HID interfaces come from: real hidraw nodes or
// simulated products. A backend lists top-level collections by path and opens one of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hid/HidReportDescriptor.h"

// Vendor, product and release number of the device an interface belongs to.
struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

// What the HID class driver reports of one top-level collection. Report lengths count the
// report-id byte, as the Windows driver counts them (64 for a 63-byte report with an id).
struct HidCaps {
    uint16_t usage = 0;
    uint16_t usagePage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
};

struct HidOpenFlags {
    bool readAccess = true;
    bool writeAccess = false;
    bool overlapped = true;
    bool exclusiveWrite = false;
};

// One opened top-level collection. Read and Write may run at once on two threads; Abort may be
// called from any thread and makes a waiting Read or Write return 0 at once.
class IHidConnection {
public:
    virtual ~IHidConnection() = default;

    const HidAttributes& Attributes() const { return attributes; }
    const HidTopLevelCollection& Collection() const { return collection; }

    // 1 when one input report of this collection arrived within the timeout; `got` is its size
    // (at most `length`). 0 on timeout, failure or abort; nothing stays pending afterwards.
    virtual int Read(uint8_t* buffer, size_t length, size_t& got, int timeoutMs) = 0;
    // 1 when the output report was written within the timeout; 0 otherwise.
    virtual int Write(const uint8_t* buffer, size_t length, size_t& written, int timeoutMs) = 0;
    virtual void Abort() = 0;
    // False once the interface it was opened on has gone, or its node holds another device
    // (after a replug or a sleep): the handle is stale and must be opened afresh.
    virtual bool IsCurrent() const { return true; }
    // What tells this plug of the device from an earlier or later one at the same path (empty
    // when the backend cannot tell).
    virtual std::string PlugIdentity() const { return {}; }

protected:
    HidAttributes attributes;
    HidTopLevelCollection collection;
};

// What a listing learns of one top-level collection without opening it.
struct HidInterfaceInfo {
    std::string path;
    HidAttributes attributes;
    uint16_t interfaceNumber = 0;
    uint16_t collection = 0;  // 1, 2, ... in descriptor order; 0 when the interface has one
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    // Why the current user may not open it, with the fix; empty when it can be opened.
    std::string accessProblem;
};

class IHidBackend {
public:
    virtual ~IHidBackend() = default;

    // Appends every present top-level collection; false when the listing failed.
    virtual bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) = 0;
    // Appends the path of every present top-level collection; false when the listing failed.
    virtual bool Enumerate(std::vector<std::string>& paths);
    // True when this backend owns the path (it produced it or could have).
    virtual bool Owns(const std::string& path) const = 0;
    // Why the current user may not open the path, with the fix; empty when nothing is known.
    virtual std::string AccessProblem(const std::string& /*path*/) const { return {}; }
    // The opened collection, or null.
    virtual std::unique_ptr<IHidConnection> Open(const std::string& path,
                                                 const HidOpenFlags& flags) = 0;
    // A count that grows whenever interfaces may have come, gone or changed who may open them,
    // cheap to ask, so a poller lists only after it moved. Nullopt when the backend cannot
    // tell: the poller then lists every time.
    virtual std::optional<uint64_t> ChangeCount() { return std::nullopt; }
    // Descriptors that become readable whenever ChangeCount may move (ChangeCount empties
    // them), so a poller can sleep until then; empty when the backend cannot signal, and the
    // poller then wakes on its own. Valid until the next ChangeCount.
    virtual std::vector<int> ChangeDescriptors() { return {}; }
};
