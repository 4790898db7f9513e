#pragma once
// Tells the capture when the desktop's default output changes, so it can move to the new
// output's monitor: the sound server keeps a running capture on the old one whenever the user
// has chosen a default input of their own. Runs the sound server's event loop on a thread of its
// own while started.

#include <atomic>
#include <string>

struct pa_context;
struct pa_server_info;
struct pa_threaded_mainloop;

class DefaultOutputWatcher {
public:
    DefaultOutputWatcher() = default;
    ~DefaultOutputWatcher();
    DefaultOutputWatcher(const DefaultOutputWatcher&) = delete;
    DefaultOutputWatcher& operator=(const DefaultOutputWatcher&) = delete;

    // False when the sound server cannot be reached.
    bool Start();
    bool Running() const { return loop_ != nullptr; }
    // True once for each change of the default output since the last call.
    bool TakeChange() { return changed_.exchange(false); }
    void Stop();

private:
    static void OnState(pa_context* context, void* self);
    static void OnEvent(pa_context* context, int type, uint32_t index, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::string defaultOutput_;  // touched only on the event loop's thread
    std::atomic<bool> changed_{false};
};
