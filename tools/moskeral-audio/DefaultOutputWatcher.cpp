#include "DefaultOutputWatcher.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace {

void Forget(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

}  // namespace

DefaultOutputWatcher::~DefaultOutputWatcher() {
    Stop();
}

bool DefaultOutputWatcher::Start() {
    Stop();
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "moskeral-audio");
    if (context_ == nullptr) {
        Stop();
        return false;
    }
    pa_context_set_state_callback(context_, &DefaultOutputWatcher::OnState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        Stop();
        return false;
    }
    return true;
}

void DefaultOutputWatcher::Stop() {
    if (loop_ != nullptr) {
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_ != nullptr) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
    defaultOutput_.clear();
    changed_ = false;
}

void DefaultOutputWatcher::OnState(pa_context* context, void* self) {
    if (pa_context_get_state(context) != PA_CONTEXT_READY) {
        return;
    }
    pa_context_set_subscribe_callback(
        context,
        [](pa_context* c, pa_subscription_event_type_t type, uint32_t index, void* watcher) {
            OnEvent(c, static_cast<int>(type), index, watcher);
        },
        self);
    Forget(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
    Forget(pa_context_get_server_info(context, &DefaultOutputWatcher::OnServerInfo, self));
}

void DefaultOutputWatcher::OnEvent(pa_context* context, int type, uint32_t /*index*/, void* self) {
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
        Forget(pa_context_get_server_info(context, &DefaultOutputWatcher::OnServerInfo, self));
    }
}

void DefaultOutputWatcher::OnServerInfo(pa_context* /*context*/, const pa_server_info* info,
                                        void* self) {
    auto* watcher = static_cast<DefaultOutputWatcher*>(self);
    if (info == nullptr || info->default_sink_name == nullptr) {
        return;
    }
    const std::string output = info->default_sink_name;
    if (!watcher->defaultOutput_.empty() && output != watcher->defaultOutput_) {
        watcher->changed_ = true;
    }
    watcher->defaultOutput_ = output;
}
