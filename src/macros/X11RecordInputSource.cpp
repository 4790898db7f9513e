#include "macros/X11RecordInputSource.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kLinuxKeyOffset = 8;  // X key codes are Linux input key codes plus 8
constexpr int kPollMs = 200;

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

void OnRecorded(XPointer closure, XRecordInterceptData* data) {
    if (data->category == XRecordFromServer && data->data != nullptr) {
        reinterpret_cast<X11RecordInputSource*>(closure)->Deliver(
            data->data, static_cast<size_t>(data->data_len) * 4);
    }
    XRecordFreeData(data);
}

// The mouse message of a pressed or released X button; 0 for the wheel buttons.
int ButtonMessage(int button, bool down, int& extraButton) {
    switch (button) {
        case 1:
            return down ? kHookLeftDown : kHookLeftUp;
        case 2:
            return down ? kHookMiddleDown : kHookMiddleUp;
        case 3:
            return down ? kHookRightDown : kHookRightUp;
        case 8:
            extraButton = kExtraButtonBack;
            return down ? kHookExtraDown : kHookExtraUp;
        case 9:
            extraButton = kExtraButtonForward;
            return down ? kHookExtraDown : kHookExtraUp;
        default:
            return 0;
    }
}

}  // namespace

X11RecordInputSource::X11RecordInputSource(std::string displayName)
    : displayName_(std::move(displayName)) {}

X11RecordInputSource::~X11RecordInputSource() {
    Stop();
}

bool X11RecordInputSource::Start(IInputSink& sink, std::string& error) {
    Stop();
    const char* name = displayName_.empty() ? nullptr : displayName_.c_str();
    control_ = XOpenDisplay(name);
    data_ = control_ != nullptr ? XOpenDisplay(name) : nullptr;
    if (data_ == nullptr) {
        error =
            "no X display to record from (DISPLAY is unset or the display cannot be "
            "reached); on Wayland use --source evdev";
        Close();
        return false;
    }
    int major = 0;
    int minor = 0;
    if (XRecordQueryVersion(AsDisplay(control_), &major, &minor) == 0) {
        error = "the X server lacks the RECORD extension";
        Close();
        return false;
    }
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) {
        error = "out of memory";
        Close();
        return false;
    }
    range->device_events.first = KeyPress;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(AsDisplay(control_), 0, &clients, 1, &range, 1);
    XFree(range);
    if (context_ == 0) {
        error = "the X server refused a recording context";
        Close();
        return false;
    }
    XSync(AsDisplay(control_), False);
    sink_ = &sink;
    haveTimeBase_ = false;
    if (XRecordEnableContextAsync(AsDisplay(data_), context_, OnRecorded,
                                  reinterpret_cast<XPointer>(this)) == 0) {
        error = "the X server refused to start recording";
        Close();
        return false;
    }
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    if (stopFd_ < 0) {
        error = "cannot create the stop signal";
        Close();
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void X11RecordInputSource::Run() {
    pollfd fds[2] = {{ConnectionNumber(AsDisplay(data_)), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        XRecordProcessReplies(AsDisplay(data_));
        fds[0].revents = 0;
        fds[1].revents = 0;
        if (poll(fds, 2, kPollMs) < 0 && errno != EINTR) {
            return;
        }
        if ((fds[1].revents & POLLIN) != 0 || (fds[0].revents & (POLLERR | POLLHUP)) != 0) {
            return;
        }
    }
}

void X11RecordInputSource::Stop() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stopFd_, &one, sizeof one);
        thread_.join();
        // Whatever reached the connection before the stop still belongs to the recording.
        XRecordProcessReplies(AsDisplay(data_));
    }
    Close();
}

void X11RecordInputSource::Close() {
    if (context_ != 0) {
        XRecordDisableContext(AsDisplay(control_), context_);
        XRecordFreeContext(AsDisplay(control_), context_);
        XSync(AsDisplay(control_), False);
        context_ = 0;
    }
    if (data_ != nullptr) {
        XCloseDisplay(AsDisplay(data_));
        data_ = nullptr;
    }
    if (control_ != nullptr) {
        XCloseDisplay(AsDisplay(control_));
        control_ = nullptr;
    }
    if (stopFd_ >= 0) {
        close(stopFd_);
        stopFd_ = -1;
    }
    sink_ = nullptr;
}

uint32_t X11RecordInputSource::CaptureTime(uint32_t serverTime) {
    // The server hands recorded events over in batches, so the time of delivery says little;
    // the server's own time stamps keep the pauses between events.
    const uint32_t now = MacroTickMs();
    if (!haveTimeBase_) {
        haveTimeBase_ = true;
        localBase_ = now;
        serverBase_ = serverTime;
    }
    const uint32_t time = localBase_ + (serverTime - serverBase_);
    if (static_cast<int32_t>(time - now) > 0) {
        // Never later than now, so a delay measured from the recording's start stays whole.
        localBase_ -= time - now;
        return now;
    }
    return time;
}

void X11RecordInputSource::Deliver(const unsigned char* bytes, size_t size) {
    xEvent event;
    if (sink_ == nullptr || size < sizeof event) {
        return;
    }
    std::memcpy(&event, bytes, sizeof event);
    const int type = event.u.u.type & 0x7F;
    const int detail = event.u.u.detail;
    const uint32_t now = CaptureTime(event.u.keyButtonPointer.time);
    const int32_t x = event.u.keyButtonPointer.rootX;
    const int32_t y = event.u.keyButtonPointer.rootY;
    switch (type) {
        case KeyPress:
        case KeyRelease:
            if (const auto scan = ScanCodeOfLinuxKey(detail - kLinuxKeyOffset)) {
                sink_->OnHookEvent(
                    HookEvent::Key(type == KeyPress, scan->code, scan->extended, now));
            }
            return;
        case ButtonPress:
        case ButtonRelease: {
            const bool down = type == ButtonPress;
            if (detail >= 4 && detail <= 7) {
                if (down) {
                    HookEvent wheel = HookEvent::Mouse(
                        detail <= 5 ? kHookWheel : kHookHorizontalWheel, x, y, now);
                    wheel.wheelDelta = detail == 4 || detail == 7 ? 1 : -1;
                    sink_->OnHookEvent(wheel);
                }
                return;
            }
            int extraButton = 0;
            if (const int message = ButtonMessage(detail, down, extraButton); message != 0) {
                HookEvent mouse = HookEvent::Mouse(message, x, y, now);
                mouse.extraButton = extraButton;
                sink_->OnHookEvent(mouse);
            }
            return;
        }
        case MotionNotify:
            sink_->OnHookEvent(HookEvent::Mouse(kHookMouseMove, x, y, now));
            return;
        default:
            return;
    }
}
