#pragma once
// The process-wide backend a default-constructed CHidDevice uses: the hidraw nodes and the
// simulated-product bus together, each path handled by the backend that owns it.

#include "hid/HidBackend.h"

class CompositeHidBackend : public IHidBackend {
public:
    CompositeHidBackend(IHidBackend& first, IHidBackend& second);

    bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) override;
    bool Owns(const std::string& path) const override;
    std::string AccessProblem(const std::string& path) const override;
    std::unique_ptr<IHidConnection> Open(const std::string& path,
                                         const HidOpenFlags& flags) override;
    // The sum of both counts (each only grows), nullopt when either cannot tell.
    std::optional<uint64_t> ChangeCount() override;
    // Both parts' descriptors; empty when either cannot signal.
    std::vector<int> ChangeDescriptors() override;

private:
    IHidBackend& first;
    IHidBackend& second;
};

IHidBackend& DefaultHidBackend();
