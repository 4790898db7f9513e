#pragma once
// The Linux hidraw nodes as HID top-level collections. Devices are found under
// <sysfs>/class/hidraw and opened under <dev>; the roots come from MOSKERAL_SYSFS_ROOT and
// MOSKERAL_DEV_ROOT (default /sys and /dev) so a fixture tree can stand in for hardware.
// Each node's report descriptor is split into its top-level collections, numbered 1, 2, ...
// in descriptor order (no collection tag when there is one), and each connection sees only
// the input reports of its own collection.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "hid/HidBackend.h"
#include "hid/HidrawNodeWatch.h"

class HidrawBackend : public IHidBackend {
public:
    // Reads the roots from the environment at every call.
    HidrawBackend() = default;
    // Fixed roots.
    HidrawBackend(std::string sysfsRoot, std::string devRoot);

    bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) override;
    // Paths only, without the access check of each node: the discovery poll's fast path.
    bool Enumerate(std::vector<std::string>& paths) override;
    bool Owns(const std::string& path) const override;
    std::unique_ptr<IHidConnection> Open(const std::string& path,
                                         const HidOpenFlags& flags) override;
    std::string AccessProblem(const std::string& path) const override;
    // From an inotify watch on the device root: nodes come and go there, and udev changes
    // their owner and mode there. Nullopt while the root cannot be watched.
    std::optional<uint64_t> ChangeCount() override;
    std::vector<int> ChangeDescriptors() override;

    // What sysfs says of one hidraw node.
    struct NodeInfo {
        HidAttributes attributes;
        std::optional<uint16_t> interfaceNumber;  // absent when not on a USB interface
        std::vector<HidTopLevelCollection> collections;
        std::string nodePath;            // under the device root
        std::vector<std::string> paths;  // one per collection
    };

private:
    struct Roots {
        std::string sysfs;
        std::string dev;
    };
    Roots CurrentRoots() const;
    // Lists into `interfaces` (with access checks) or into `paths`.
    void List(std::vector<HidInterfaceInfo>* interfaces, std::vector<std::string>* paths);
    // Null when sysfs does not describe the node or its descriptor does not parse. A listing
    // passes `seen` to collect the cache entries still in use; the others are dropped after it.
    std::shared_ptr<const NodeInfo> Describe(
        const Roots& roots, const std::string& node,
        std::map<std::string, std::shared_ptr<const NodeInfo>>* seen = nullptr);

    std::optional<Roots> fixedRoots;
    std::mutex cacheMutex;
    // Keyed by the node's sysfs link, which names the HID device with its per-plug sequence
    // number, so a replugged or different device is never taken for a cached one.
    std::map<std::string, std::shared_ptr<const NodeInfo>> cache;

    std::mutex watchMutex;
    // Set up on the first ChangeCount and again whenever the roots change.
    std::unique_ptr<HidrawNodeWatch> watch;
    std::string watchedSysfsRoot;
    uint64_t changes = 0;
};

// Builds the path of one collection of a node: "<dev>/hidraw3#vid_320f&pid_5055&mi_01&col04".
std::string HidrawCollectionPath(const std::string& nodePath, const HidrawBackend::NodeInfo& node,
                                 size_t collection);
