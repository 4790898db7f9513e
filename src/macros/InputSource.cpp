#include "macros/InputSource.h"

#include "macros/EvdevInputSource.h"
#include "macros/X11RecordInputSource.h"

void HookEventQueue::OnHookEvent(const HookEvent& event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    ready_.notify_one();
}

std::vector<HookEvent> HookEventQueue::WaitAndTake(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, timeout, [this] { return !events_.empty() || woken_; });
    woken_ = false;
    std::vector<HookEvent> taken(events_.begin(), events_.end());
    events_.clear();
    return taken;
}

void HookEventQueue::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    ready_.notify_one();
}

std::unique_ptr<IInputSource> MakeInputSource(const std::string& name) {
    if (name == "x11") {
        return std::make_unique<X11RecordInputSource>();
    }
    if (name == "evdev") {
        return std::make_unique<EvdevInputSource>();
    }
    return nullptr;
}

std::unique_ptr<IInputSource> StartInputSource(const std::string& name, IInputSink& sink,
                                               std::string& error) {
    const std::vector<std::string> names =
        name.empty() ? std::vector<std::string>{"x11", "evdev"} : std::vector<std::string>{name};
    error.clear();
    for (const std::string& candidate : names) {
        std::unique_ptr<IInputSource> source = MakeInputSource(candidate);
        if (!source) {
            error += "unknown input source '" + candidate + "' (x11 or evdev)\n";
            continue;
        }
        std::string why;
        if (source->Start(sink, why)) {
            return source;
        }
        error += candidate + ": " + why + "\n";
    }
    return nullptr;
}
