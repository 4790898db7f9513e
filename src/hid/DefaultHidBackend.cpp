#include "hid/DefaultHidBackend.h"

#include "hid/HidrawBackend.h"
#include "hid/VirtualHidBus.h"

CompositeHidBackend::CompositeHidBackend(IHidBackend& firstBackend, IHidBackend& secondBackend)
    : first(firstBackend), second(secondBackend) {}

bool CompositeHidBackend::EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) {
    const bool firstListed = first.EnumerateInterfaces(interfaces);
    const bool secondListed = second.EnumerateInterfaces(interfaces);
    return firstListed && secondListed;
}

bool CompositeHidBackend::Owns(const std::string& path) const {
    return first.Owns(path) || second.Owns(path);
}

std::string CompositeHidBackend::AccessProblem(const std::string& path) const {
    if (first.Owns(path)) {
        return first.AccessProblem(path);
    }
    return second.Owns(path) ? second.AccessProblem(path) : std::string();
}

std::unique_ptr<IHidConnection> CompositeHidBackend::Open(const std::string& path,
                                                          const HidOpenFlags& flags) {
    if (first.Owns(path)) {
        return first.Open(path, flags);
    }
    if (second.Owns(path)) {
        return second.Open(path, flags);
    }
    return nullptr;
}

std::optional<uint64_t> CompositeHidBackend::ChangeCount() {
    // Both are asked every time, so each drains what it has queued.
    const std::optional<uint64_t> firstCount = first.ChangeCount();
    const std::optional<uint64_t> secondCount = second.ChangeCount();
    if (!firstCount || !secondCount) {
        return std::nullopt;
    }
    return *firstCount + *secondCount;
}

std::vector<int> CompositeHidBackend::ChangeDescriptors() {
    std::vector<int> descriptors = first.ChangeDescriptors();
    const std::vector<int> secondDescriptors = second.ChangeDescriptors();
    if (descriptors.empty() || secondDescriptors.empty()) {
        return {};
    }
    descriptors.insert(descriptors.end(), secondDescriptors.begin(), secondDescriptors.end());
    return descriptors;
}

IHidBackend& DefaultHidBackend() {
    static HidrawBackend hidraw;
    static CompositeHidBackend composite(VirtualHidBus::Instance(), hidraw);
    return composite;
}
