#include "hid/HidrawNodeWatch.h"

#include <sys/inotify.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Renames count as well as creation and deletion; IN_IGNORED, IN_UNMOUNT and IN_Q_OVERFLOW
// come without asking.
constexpr uint32_t kNodeEvents = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

constexpr std::string_view kWatchedNodePrefix = "hidraw";

bool IsHidrawName(std::string_view name) {
    return name.substr(0, kWatchedNodePrefix.size()) == kWatchedNodePrefix;
}

}  // namespace

HidrawNodeWatch::HidrawNodeWatch(std::string watched)
    : folder(std::move(watched)), inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    armed = inotify.Get() >= 0 &&
            ::inotify_add_watch(inotify.Get(), folder.c_str(),
                                kNodeEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) >= 0;
}

bool HidrawNodeWatch::Changed() {
    if (!armed) {
        return true;
    }
    bool changed = false;
    // Room for many events, and at least one with the longest name.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(inotify.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return changed;
        }
        if (got <= 0) {
            armed = false;
            return true;
        }
        for (size_t offset = 0; offset + sizeof(inotify_event) <= static_cast<size_t>(got);) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            offset += sizeof event + event.len;
            if ((event.mask & kFolderGone) != 0) {
                armed = false;
                changed = true;
            }
            if ((event.mask & IN_Q_OVERFLOW) != 0 ||
                (event.len > 0 && IsHidrawName({name, ::strnlen(name, event.len)}))) {
                changed = true;
            }
        }
    }
}
