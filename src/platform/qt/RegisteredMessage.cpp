#include "platform/qt/RegisteredMessage.h"

#include <map>
#include <mutex>
#include <string>

namespace {

constexpr unsigned kFirstRegistered = 0xC000;
constexpr unsigned kLastRegistered = 0xFFFF;

struct Registry {
    std::mutex lock;
    std::map<std::string, unsigned, std::less<>> numbers;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

unsigned RegisterWindowMessage(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    if (auto found = registry.numbers.find(name); found != registry.numbers.end()) {
        return found->second;
    }
    const unsigned next = kFirstRegistered + static_cast<unsigned>(registry.numbers.size());
    if (next > kLastRegistered) {
        return 0;
    }
    registry.numbers.emplace(std::string(name), next);
    return next;
}
