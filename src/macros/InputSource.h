#pragma once
// Where a recording's keyboard and mouse events come from. Every source reports HookEvents to
// a sink, possibly from a thread of its own; the recorder reads them from a HookEventQueue on
// its own thread. Sources are chosen at run time: the X display (X RECORD), the input devices
// (evdev), the program's own window, or a script (tests).

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "macros/HookEvent.h"

class IInputSink {
public:
    virtual ~IInputSink() = default;
    virtual void OnHookEvent(const HookEvent& event) = 0;
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    // "x11", "evdev", "window", ...
    virtual const char* Name() const = 0;
    // Starts reporting to `sink` until Stop. False with the reason in `error` when the source
    // cannot capture here (what is missing, and what the user can do about it).
    virtual bool Start(IInputSink& sink, std::string& error) = 0;
    // Returns once no further event will reach the sink.
    virtual void Stop() = 0;
};

// Hands events from the sources' threads to the recorder's thread.
class HookEventQueue : public IInputSink {
public:
    void OnHookEvent(const HookEvent& event) override;
    // Waits up to `timeout` for events; returns them all (empty on timeout or after Wake).
    std::vector<HookEvent> WaitAndTake(std::chrono::milliseconds timeout);
    // Lets a waiting WaitAndTake return early.
    void Wake();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<HookEvent> events_;
    bool woken_ = false;
};

// A source by name ("x11", "evdev"); null for an unknown name.
std::unique_ptr<IInputSource> MakeInputSource(const std::string& name);

// Starts the named source, or without a name the first desktop-wide source that works here
// (X RECORD, then evdev). Null when none started; `error` then says why for each.
std::unique_ptr<IInputSource> StartInputSource(const std::string& name, IInputSink& sink,
                                               std::string& error);
