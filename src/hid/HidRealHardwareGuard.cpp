#include "hid/HidRealHardwareGuard.h"

#include <atomic>

namespace {
std::atomic<bool> forbidden{false};
}

void ForbidRealHidRoots() {
    forbidden = true;
}

bool RealHidRootsForbidden() {
    return forbidden;
}
