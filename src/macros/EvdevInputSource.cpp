#include "macros/EvdevInputSource.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace {

libevdev* AsDevice(void* handle) {
    return static_cast<libevdev*>(handle);
}

// Keyboards and mice only: a device without keys or buttons has nothing to record.
bool HasKeysOrButtons(libevdev* device) {
    return libevdev_has_event_code(device, EV_KEY, KEY_A) != 0 ||
           libevdev_has_event_code(device, EV_KEY, BTN_LEFT) != 0;
}

int ButtonMessage(int code, bool down, int& extraButton) {
    switch (code) {
        case BTN_LEFT:
            return down ? kHookLeftDown : kHookLeftUp;
        case BTN_RIGHT:
            return down ? kHookRightDown : kHookRightUp;
        case BTN_MIDDLE:
            return down ? kHookMiddleDown : kHookMiddleUp;
        case BTN_SIDE:
        case BTN_BACK:
            extraButton = kExtraButtonBack;
            return down ? kHookExtraDown : kHookExtraUp;
        case BTN_EXTRA:
        case BTN_FORWARD:
            extraButton = kExtraButtonForward;
            return down ? kHookExtraDown : kHookExtraUp;
        default:
            return 0;
    }
}

}  // namespace

EvdevInputSource::EvdevInputSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

EvdevInputSource::~EvdevInputSource() {
    Stop();
}

bool EvdevInputSource::Start(IInputSink& sink, std::string& error) {
    Stop();
    std::error_code listError;
    int unreadable = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, listError)) {
        if (entry.path().filename().string().rfind("event", 0) != 0) {
            continue;
        }
        const int fd = open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            ++unreadable;
            continue;
        }
        libevdev* device = nullptr;
        if (libevdev_new_from_fd(fd, &device) != 0 || !HasKeysOrButtons(device) ||
            libevdev_set_clock_id(device, CLOCK_MONOTONIC) != 0) {
            libevdev_free(device);
            close(fd);
            continue;
        }
        devices_.push_back({fd, device});
    }
    if (devices_.empty()) {
        error = unreadable > 0 ? "no input device under " + folder_.string() +
                                     " may be read: add yourself to the 'input' group and log "
                                     "in again, or record under X11"
                               : "no keyboard or mouse found under " + folder_.string();
        return false;
    }
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    if (stopFd_ < 0) {
        error = "cannot create the stop signal";
        Close();
        return false;
    }
    sink_ = &sink;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void EvdevInputSource::Run() {
    std::vector<pollfd> fds;
    for (const Device& device : devices_) {
        fds.push_back({device.fd, POLLIN, 0});
    }
    fds.push_back({stopFd_, POLLIN, 0});
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        if ((fds.back().revents & POLLIN) != 0) {
            return;
        }
        for (size_t i = 0; i + 1 < fds.size(); ++i) {
            if ((fds[i].revents & (POLLERR | POLLHUP)) != 0) {
                fds[i].fd = -1;  // unplugged: poll ignores it from now on
            } else if ((fds[i].revents & POLLIN) != 0) {
                Read(devices_[i]);
            }
        }
    }
}

void EvdevInputSource::Read(Device& device) {
    input_event event{};
    int status = libevdev_next_event(AsDevice(device.handle), LIBEVDEV_READ_FLAG_NORMAL, &event);
    while (status == LIBEVDEV_READ_STATUS_SUCCESS || status == LIBEVDEV_READ_STATUS_SYNC) {
        // The kernel stamps events on the monotonic clock (set at open), the recorder's clock.
        const uint32_t now = static_cast<uint32_t>(int64_t{event.input_event_sec} * 1000 +
                                                   event.input_event_usec / 1000);
        if (event.type == EV_KEY && event.value != 2) {  // 2: the kernel's auto-repeat
            const bool down = event.value == 1;
            int extraButton = 0;
            if (const int message = ButtonMessage(event.code, down, extraButton); message != 0) {
                HookEvent mouse = HookEvent::Mouse(message, 0, 0, now);
                mouse.extraButton = extraButton;
                sink_->OnHookEvent(mouse);
            } else if (const auto scan = ScanCodeOfLinuxKey(event.code)) {
                sink_->OnHookEvent(HookEvent::Key(down, scan->code, scan->extended, now));
            }
        } else if (event.type == EV_REL) {
            if (event.code == REL_X || event.code == REL_Y) {
                sink_->OnHookEvent(HookEvent::Mouse(kHookMouseMove, 0, 0, now));
            } else if (event.code == REL_WHEEL || event.code == REL_HWHEEL) {
                HookEvent wheel = HookEvent::Mouse(
                    event.code == REL_WHEEL ? kHookWheel : kHookHorizontalWheel, 0, 0, now);
                wheel.wheelDelta = event.value;
                sink_->OnHookEvent(wheel);
            }
        }
        const unsigned flags = status == LIBEVDEV_READ_STATUS_SYNC ? LIBEVDEV_READ_FLAG_SYNC
                                                                   : LIBEVDEV_READ_FLAG_NORMAL;
        status = libevdev_next_event(AsDevice(device.handle), flags, &event);
    }
}

void EvdevInputSource::Stop() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    Close();
}

void EvdevInputSource::Close() {
    for (Device& device : devices_) {
        libevdev_free(AsDevice(device.handle));
        close(device.fd);
    }
    devices_.clear();
    if (stopFd_ >= 0) {
        close(stopFd_);
        stopFd_ = -1;
    }
    sink_ = nullptr;
}
