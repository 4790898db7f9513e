#include "hid/CHidDevice.h"

#include <cctype>

#include "hid/DefaultHidBackend.h"

namespace {

// The number written after the first case-insensitive occurrence of `tag`, as "%x" reads it;
// 0 when the tag is absent or no digit follows.
uint32_t HexAfterTag(std::string_view path, std::string_view tag) {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    for (size_t at = 0; at + tag.size() <= path.size(); ++at) {
        size_t matched = 0;
        while (matched < tag.size() && lower(path[at + matched]) == tag[matched]) {
            ++matched;
        }
        if (matched != tag.size()) {
            continue;
        }
        uint32_t value = 0;
        for (size_t i = at + tag.size(); i < path.size(); ++i) {
            const char c = lower(path[i]);
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            }
            if (digit < 0) {
                break;
            }
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        return value;
    }
    return 0;
}

}  // namespace

bool IHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::vector<HidInterfaceInfo> interfaces;
    const bool listed = EnumerateInterfaces(interfaces);
    paths.reserve(paths.size() + interfaces.size());
    for (HidInterfaceInfo& info : interfaces) {
        paths.push_back(std::move(info.path));
    }
    return listed;
}

HidPathIds ParseDevicePath(std::string_view path) {
    HidPathIds ids;
    ids.vid = static_cast<uint16_t>(HexAfterTag(path, "vid_"));
    ids.pid = static_cast<uint16_t>(HexAfterTag(path, "pid_"));
    ids.interfaceNumber = static_cast<uint16_t>(HexAfterTag(path, "&mi_"));
    ids.collection = static_cast<uint16_t>(HexAfterTag(path, "&col"));
    return ids;
}

CHidDevice::CHidDevice() : CHidDevice(DefaultHidBackend()) {}

CHidDevice::CHidDevice(IHidBackend& hidBackend) : backend(hidBackend) {}

CHidDevice::~CHidDevice() {
    Close();
    FreePaths();
}

bool CHidDevice::Enumerate() {
    pathList.clear();
    pathCursor = 0;
    if (!backend.Enumerate(pathList)) {
        pathList.clear();
        return false;
    }
    return true;
}

const std::string* CHidDevice::NextPath() {
    if (pathCursor >= pathList.size()) {
        return nullptr;
    }
    return &pathList[pathCursor++];
}

void CHidDevice::FreePaths() {
    pathList.clear();
    pathList.shrink_to_fit();
    pathCursor = 0;
}

bool CHidDevice::Open(const std::string& path, bool readAccess, bool writeAccess, bool overlapped,
                      bool exclusiveWrite) {
    Close();
    openFlags = HidOpenFlags{readAccess, writeAccess, overlapped, exclusiveWrite};
    devicePath = path;
    std::shared_ptr<IHidConnection> opened = backend.Open(path, openFlags);
    if (!opened) {
        return false;
    }
    attributes = opened->Attributes();
    std::unique_lock tables(tablesMutex);
    openCollection = opened->Collection();
    caps.usage = openCollection.usage;
    caps.usagePage = openCollection.usagePage;
    caps.inputReportByteLength = openCollection.inputReportByteLength;
    caps.outputReportByteLength = openCollection.outputReportByteLength;
    caps.featureReportByteLength = openCollection.featureReportByteLength;
    for (HidReportType type :
         {HidReportType::Input, HidReportType::Output, HidReportType::Feature}) {
        dataItems[static_cast<int>(type)] = BuildDataItems(openCollection, type);
    }
    tables.unlock();
    interfaceNumber = HexAfterTag(devicePath, "&mi_");
    collection = HexAfterTag(devicePath, "&col");
    std::lock_guard lock(connectionMutex);
    connection = std::move(opened);
    return true;
}

void CHidDevice::Close() {
    std::shared_ptr<IHidConnection> closing;
    {
        std::lock_guard lock(connectionMutex);
        closing = std::move(connection);
    }
    if (closing) {
        // Wakes a Read or Write waiting on another thread; it still holds its own reference.
        closing->Abort();
    }
    attributes = HidAttributes{};
    caps = HidCaps{};
    {
        std::lock_guard tables(tablesMutex);
        openCollection = HidTopLevelCollection{};
        for (auto& items : dataItems) {
            items.clear();
        }
    }
    interfaceNumber = 0;
    collection = 0;
}

bool CHidDevice::IsOpen() const {
    return CurrentConnection() != nullptr;
}

bool CHidDevice::IsCurrent() const {
    const std::shared_ptr<IHidConnection> open = CurrentConnection();
    return open != nullptr && open->IsCurrent();
}

std::string CHidDevice::PlugIdentity() const {
    const std::shared_ptr<IHidConnection> open = CurrentConnection();
    return open != nullptr ? open->PlugIdentity() : std::string();
}

std::shared_ptr<IHidConnection> CHidDevice::CurrentConnection() const {
    std::lock_guard lock(connectionMutex);
    return connection;
}

int CHidDevice::Read(uint8_t* buffer, size_t bytes, size_t& bytesRead, int timeoutMs) {
    bytesRead = 0;
    const std::shared_ptr<IHidConnection> open = CurrentConnection();
    if (!open || buffer == nullptr) {
        return 0;
    }
    reading = true;
    const int result = open->Read(buffer, bytes, bytesRead, timeoutMs);
    reading = false;
    if (result != 1) {
        bytesRead = 0;
    }
    return result == 1 ? 1 : 0;
}

int CHidDevice::Write(const uint8_t* buffer, size_t bytes, size_t& bytesWritten, int timeoutMs) {
    bytesWritten = 0;
    const std::shared_ptr<IHidConnection> open = CurrentConnection();
    if (!open || buffer == nullptr) {
        return 0;
    }
    writing = true;
    const int result = open->Write(buffer, bytes, bytesWritten, timeoutMs);
    writing = false;
    if (result != 1) {
        bytesWritten = 0;
    }
    return result == 1 ? 1 : 0;
}

bool CHidDevice::UnpackReport(const uint8_t* report, size_t length, HidReportType type) {
    if (report == nullptr || !IsOpen()) {
        return false;
    }
    std::lock_guard tables(tablesMutex);
    return UnpackDataItems(openCollection, dataItems[static_cast<int>(type)], {report, length});
}

const std::vector<HidDataItem>& CHidDevice::DataItems(HidReportType type) const {
    return dataItems[static_cast<int>(type)];
}
