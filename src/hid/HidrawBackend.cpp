#include "hid/HidrawBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hid/CHidDevice.h"
#include "hid/FileDescriptor.h"
#include "hid/HidRealHardwareGuard.h"
#include "platform/DebugLog.h"

namespace {

constexpr const char* kDefaultSysfsRoot = "/sys";
constexpr const char* kDefaultDevRoot = "/dev";
constexpr std::string_view kNodePrefix = "hidraw";
constexpr size_t kMaxSysfsFileBytes = 8192;

using Clock = std::chrono::steady_clock;

// The whole of a small sysfs file; nullopt when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content(kMaxSysfsFileBytes, '\0');
    size_t used = 0;
    while (used < content.size()) {
        const ssize_t got = ::read(fd, content.data() + used, content.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        used += static_cast<size_t>(got);
    }
    ::close(fd);
    content.resize(used);
    return content;
}

std::optional<uint32_t> ParseHex(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

std::optional<std::string_view> UeventValue(std::string_view uevent, std::string_view key) {
    size_t lineStart = 0;
    while (lineStart < uevent.size()) {
        size_t lineEnd = uevent.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = uevent.size();
        }
        const std::string_view line = uevent.substr(lineStart, lineEnd - lineStart);
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            return line.substr(key.size() + 1);
        }
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

// "HID_ID=0003:0000320F:00005055" (bus, vendor, product) in the HID device's uevent.
bool ParseHidId(std::string_view uevent, HidAttributes& attributes) {
    const auto value = UeventValue(uevent, "HID_ID");
    if (!value) {
        return false;
    }
    const size_t first = value->find(':');
    const size_t second = first == std::string_view::npos ? first : value->find(':', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const auto vendor = ParseHex(value->substr(first + 1, second - first - 1));
    const auto product = ParseHex(value->substr(second + 1));
    if (!vendor || !product) {
        return false;
    }
    attributes.vendorId = static_cast<uint16_t>(*vendor);
    attributes.productId = static_cast<uint16_t>(*product);
    return true;
}

// hidraw3 before hidraw10.
bool NodeOrder(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

bool IsNodeName(std::string_view name) {
    return name.size() > kNodePrefix.size() && name.substr(0, kNodePrefix.size()) == kNodePrefix &&
           std::all_of(name.begin() + kNodePrefix.size(), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> ListNodes(const std::string& classDir) {
    std::vector<std::string> nodes;
    DIR* dir = ::opendir(classDir.c_str());
    if (dir == nullptr) {
        return nodes;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (IsNodeName(entry->d_name)) {
            nodes.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(nodes.begin(), nodes.end(), NodeOrder);
    return nodes;
}

std::string AccessProblem(const std::string& nodePath) {
    if (::access(nodePath.c_str(), R_OK | W_OK) == 0) {
        return {};
    }
    if (errno == ENOENT) {
        return nodePath + ": no such device node";
    }
    return nodePath + ": " + std::strerror(errno) +
           "; install the udev rule packaging/70-dravun-moskeral.rules (see README) and replug "
           "the device";
}

// One collection opened on a hidraw node. Waits poll the node together with an eventfd that
// Abort signals, so an abort ends every wait at once and every later one immediately.
class HidrawConnection : public IHidConnection {
public:
    // Where a node's class link points: the HID device with its per-plug sequence number.
    static std::string LinkTarget(const std::string& link) {
        char target[4096];
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
    }

    HidrawConnection(int nodeFd, int abortFd, const HidAttributes& deviceAttributes,
                     const HidTopLevelCollection& topLevel, bool filterById, size_t longestInput,
                     std::string name, std::string sysfsLink)
        : node(nodeFd),
          abortEvent(abortFd),
          filter(filterById),
          nodeName(std::move(name)),
          classLink(std::move(sysfsLink)),
          openedDevice(LinkTarget(classLink)),
          report(longestInput + 1) {
        attributes = deviceAttributes;
        collection = topLevel;
        for (const HidReportField& field : collection.fields) {
            if (field.type == HidReportType::Input && field.reportId != 0) {
                inputIds[field.reportId] = true;
            }
        }
    }

    int Read(uint8_t* buffer, size_t length, size_t& got, int timeoutMs) override {
        got = 0;
        if (report.size() <= 1) {
            return 0;  // the node has no input reports
        }
        const bool numbered = !collection.reportIds.empty();
        const std::optional<Clock::time_point> deadline = Deadline(timeoutMs);
        for (;;) {
            if (!Wait(POLLIN, deadline)) {
                return 0;
            }
            // Reports without an id get a leading 0, as the Windows driver delivers them. One
            // read returns one report, so reading the node's longest one never takes two.
            uint8_t* into = report.data() + (numbered ? 0 : 1);
            const ssize_t n = ::read(node.Get(), into, report.size() - 1);
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    continue;
                }
                DebugLog::Write("hidraw: reading " + nodeName + " failed: " + std::strerror(errno));
                return 0;
            }
            if (n == 0) {
                // Only a node that has ended reads nothing (a plain file standing in for one);
                // it stays ready, so waiting again would spin on it for ever.
                return 0;
            }
            if (numbered && filter && !inputIds[report[0]]) {
                continue;  // a report of another collection on the same node
            }
            report[0] = numbered ? report[0] : 0;
            const size_t size = static_cast<size_t>(n) + (numbered ? 0 : 1);
            got = std::min(length, size);
            std::memcpy(buffer, report.data(), got);
            return 1;
        }
    }

    int Write(const uint8_t* buffer, size_t length, size_t& written, int timeoutMs) override {
        written = 0;
        if (length == 0) {
            return 0;
        }
        const std::optional<Clock::time_point> deadline = Deadline(timeoutMs);
        for (;;) {
            if (!Wait(POLLOUT, deadline)) {
                return 0;
            }
            const ssize_t n = ::write(node.Get(), buffer, length);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            if (n < 0) {
                DebugLog::Write("hidraw: writing " + nodeName + " failed: " + std::strerror(errno));
                return 0;
            }
            written = static_cast<size_t>(n);
            return written == length ? 1 : 0;
        }
    }

    void Abort() override {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(abortEvent.Get(), &one, sizeof one);
    }

    bool IsCurrent() const override {
        return !openedDevice.empty() && LinkTarget(classLink) == openedDevice;
    }
    std::string PlugIdentity() const override { return openedDevice; }

private:
    // A negative timeout waits without limit, as the Windows INFINITE (-1 as a signed value).
    static std::optional<Clock::time_point> Deadline(int timeoutMs) {
        if (timeoutMs < 0) {
            return std::nullopt;
        }
        return Clock::now() + std::chrono::milliseconds(timeoutMs);
    }

    // True when the node is ready for `events` before the deadline and no abort came.
    bool Wait(short events, std::optional<Clock::time_point> deadline) {
        for (;;) {
            int waitMs = -1;
            if (deadline) {
                // Rounded up, so a wait never ends before its deadline.
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
                waitMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
            }
            pollfd fds[2] = {{abortEvent.Get(), POLLIN, 0}, {node.Get(), events, 0}};
            const int ready = ::poll(fds, 2, waitMs);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0 || (fds[0].revents & POLLIN) != 0) {
                return false;
            }
            if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
                (fds[1].revents & events) == 0) {
                return false;  // the device went away
            }
            if ((fds[1].revents & events) != 0) {
                return true;
            }
        }
    }

    FileDescriptor node;
    FileDescriptor abortEvent;
    bool filter;
    std::string nodeName;
    std::string classLink;
    std::string openedDevice;
    bool inputIds[256] = {};
    std::vector<uint8_t> report;
};

}  // namespace

std::string HidrawCollectionPath(const std::string& nodePath, const HidrawBackend::NodeInfo& node,
                                 size_t collection) {
    char tags[64];
    int used = std::snprintf(tags, sizeof tags, "#vid_%04x&pid_%04x", node.attributes.vendorId,
                             node.attributes.productId);
    if (node.interfaceNumber) {
        used += std::snprintf(tags + used, sizeof tags - used, "&mi_%02x", *node.interfaceNumber);
    }
    if (node.collections.size() > 1) {
        std::snprintf(tags + used, sizeof tags - used, "&col%02x",
                      static_cast<unsigned>(collection & 0xFFFF));
    }
    return nodePath + tags;
}

HidrawBackend::HidrawBackend(std::string sysfsRoot, std::string devRoot)
    : fixedRoots(Roots{std::move(sysfsRoot), std::move(devRoot)}) {}

HidrawBackend::Roots HidrawBackend::CurrentRoots() const {
    if (fixedRoots) {
        return *fixedRoots;
    }
    const char* sysfs = std::getenv("MOSKERAL_SYSFS_ROOT");
    const char* dev = std::getenv("MOSKERAL_DEV_ROOT");
    Roots roots{sysfs != nullptr ? sysfs : kDefaultSysfsRoot,
                dev != nullptr ? dev : kDefaultDevRoot};
    if (RealHidRootsForbidden() &&
        (roots.sysfs == kDefaultSysfsRoot || roots.dev == kDefaultDevRoot)) {
        std::fprintf(stderr,
                     "FATAL: a test reached the real hidraw devices under %s and %s; point "
                     "MOSKERAL_SYSFS_ROOT and MOSKERAL_DEV_ROOT at a fixture tree, or use "
                     "VirtualHidBus directly\n",
                     roots.sysfs.c_str(), roots.dev.c_str());
        std::abort();
    }
    return roots;
}

std::shared_ptr<const HidrawBackend::NodeInfo> HidrawBackend::Describe(
    const Roots& roots, const std::string& node,
    std::map<std::string, std::shared_ptr<const NodeInfo>>* seen) {
    const std::string classPath = roots.sysfs + "/class/hidraw/" + node;
    char target[4096];
    const ssize_t targetLength = ::readlink(classPath.c_str(), target, sizeof target - 1);
    std::string key;
    if (targetLength > 0) {
        key = roots.dev + '|' + classPath + '>' +
              std::string(target, static_cast<size_t>(targetLength));
        std::lock_guard lock(cacheMutex);
        if (auto found = cache.find(key); found != cache.end()) {
            if (seen != nullptr) {
                seen->emplace(key, found->second);
            }
            return found->second;
        }
    }

    const std::string device = classPath + "/device";
    auto info = std::make_shared<NodeInfo>();
    const auto uevent = ReadSmallFile(device + "/uevent");
    const auto descriptor = ReadSmallFile(device + "/report_descriptor");
    if (!uevent || !descriptor || !ParseHidId(*uevent, info->attributes)) {
        DebugLog::Write("hidraw: " + node + " has no readable HID id or report descriptor");
        return nullptr;
    }
    // The HID device sits in its USB interface, which sits in the USB device.
    if (const auto number = ReadSmallFile(device + "/../bInterfaceNumber")) {
        if (const auto value = ParseHex(*number)) {
            info->interfaceNumber = static_cast<uint16_t>(*value);
        }
    }
    if (info->interfaceNumber) {
        if (const auto release = ReadSmallFile(device + "/../../bcdDevice")) {
            info->attributes.versionNumber = static_cast<uint16_t>(ParseHex(*release).value_or(0));
        }
    }
    const auto bytes = reinterpret_cast<const uint8_t*>(descriptor->data());
    HidDescriptorParse parsed = ParseReportDescriptor({bytes, descriptor->size()});
    if (!parsed.Ok()) {
        DebugLog::Write("hidraw: " + node + ": " + parsed.error);
        return nullptr;
    }
    info->collections = std::move(parsed.collections);
    info->nodePath = roots.dev + "/" + node;
    for (size_t index = 0; index < info->collections.size(); ++index) {
        info->paths.push_back(HidrawCollectionPath(info->nodePath, *info, index + 1));
    }

    if (!key.empty()) {
        std::lock_guard lock(cacheMutex);
        cache[key] = info;
        if (seen != nullptr) {
            seen->emplace(key, info);
        }
    }
    return info;
}

bool HidrawBackend::EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) {
    List(&interfaces, nullptr);
    return true;
}

bool HidrawBackend::Enumerate(std::vector<std::string>& paths) {
    List(nullptr, &paths);
    return true;
}

void HidrawBackend::List(std::vector<HidInterfaceInfo>* interfaces,
                         std::vector<std::string>* paths) {
    const Roots roots = CurrentRoots();
    std::map<std::string, std::shared_ptr<const NodeInfo>> seen;
    for (const std::string& node : ListNodes(roots.sysfs + "/class/hidraw")) {
        const std::shared_ptr<const NodeInfo> info = Describe(roots, node, &seen);
        if (!info) {
            continue;
        }
        if (paths != nullptr) {
            paths->insert(paths->end(), info->paths.begin(), info->paths.end());
            continue;
        }
        const size_t count = info->collections.size();
        const std::string problem = AccessProblem(info->nodePath);
        for (size_t index = 0; index < count; ++index) {
            HidInterfaceInfo entry;
            entry.path = info->paths[index];
            entry.attributes = info->attributes;
            entry.interfaceNumber = info->interfaceNumber.value_or(0);
            entry.collection = count > 1 ? static_cast<uint16_t>(index + 1) : 0;
            entry.usagePage = info->collections[index].usagePage;
            entry.usage = info->collections[index].usage;
            entry.accessProblem = problem;
            interfaces->push_back(std::move(entry));
        }
    }
    // Devices that left take their cache entries with them.
    std::lock_guard lock(cacheMutex);
    cache.swap(seen);
}

bool HidrawBackend::Owns(const std::string& path) const {
    const std::string prefix = CurrentRoots().dev + "/" + std::string(kNodePrefix);
    return path.compare(0, prefix.size(), prefix) == 0;
}

std::string HidrawBackend::AccessProblem(const std::string& path) const {
    if (!Owns(path)) {
        return {};
    }
    return ::AccessProblem(path.substr(0, path.find('#')));
}

std::optional<uint64_t> HidrawBackend::ChangeCount() {
    const Roots roots = CurrentRoots();
    std::lock_guard lock(watchMutex);
    if (watch == nullptr || !watch->Watching() || watch->Folder() != roots.dev ||
        watchedSysfsRoot != roots.sysfs) {
        // Other roots are other devices, and a new watch missed whatever came before it.
        watch = std::make_unique<HidrawNodeWatch>(roots.dev);
        watchedSysfsRoot = roots.sysfs;
        ++changes;
    } else if (watch->Changed()) {
        ++changes;
    }
    if (!watch->Watching()) {
        return std::nullopt;
    }
    return changes;
}

std::vector<int> HidrawBackend::ChangeDescriptors() {
    std::lock_guard lock(watchMutex);
    if (watch == nullptr || !watch->Watching()) {
        return {};
    }
    return {watch->Descriptor()};
}

std::unique_ptr<IHidConnection> HidrawBackend::Open(const std::string& path,
                                                    const HidOpenFlags& flags) {
    const Roots roots = CurrentRoots();
    const size_t hash = path.find('#');
    const std::string nodePath = path.substr(0, hash);
    const std::string prefix = roots.dev + "/";
    if (hash == std::string::npos || nodePath.compare(0, prefix.size(), prefix) != 0) {
        return nullptr;
    }
    const std::string node = nodePath.substr(prefix.size());
    if (!IsNodeName(node)) {
        return nullptr;
    }
    const std::shared_ptr<const NodeInfo> info = Describe(roots, node);
    if (!info || info->collections.empty()) {
        return nullptr;
    }
    const HidPathIds ids = ParseDevicePath(path);
    const size_t index = info->collections.size() == 1 ? 1 : ids.collection;
    if (index == 0 || index > info->collections.size() ||
        (info->collections.size() == 1 && ids.collection != 0) || info->paths[index - 1] != path) {
        return nullptr;  // a stale path: the node now holds another device or layout
    }

    int mode = O_RDONLY;
    if (flags.writeAccess) {
        mode = flags.readAccess ? O_RDWR : O_WRONLY;
    }
    const int fd = ::open(nodePath.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) {
            DebugLog::Write("hidraw: " + AccessProblem(nodePath));
        } else {
            DebugLog::Write("hidraw: opening " + nodePath + " failed: " + std::strerror(errno));
        }
        return nullptr;
    }
    const int abortFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (abortFd < 0) {
        ::close(fd);
        return nullptr;
    }
    // The longest input report of the node as the kernel delivers it: with its id byte when
    // ids are used, without the 0 byte when not.
    size_t longestInput = 0;
    for (const HidTopLevelCollection& each : info->collections) {
        const size_t length = each.inputReportByteLength - (each.reportIds.empty() ? 1 : 0);
        longestInput = std::max(longestInput, each.inputReportByteLength == 0 ? 0 : length);
    }
    return std::make_unique<HidrawConnection>(
        fd, abortFd, info->attributes, info->collections[index - 1], info->collections.size() > 1,
        longestInput, node, roots.sysfs + "/class/hidraw/" + node);
}
