#include "hid/HidRealHardwareGuard.h"

namespace {

[[maybe_unused]] const bool forbidden = [] {
    ForbidRealHidRoots();
    return true;
}();

}  // namespace
