#include "platform/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::atomic<bool>& EnabledFlag() {
    static std::atomic<bool> enabled{std::getenv("MOSKERAL_DEBUG") != nullptr};
    return enabled;
}

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}

}  // namespace

bool DebugLog::Enabled() {
    return EnabledFlag().load(std::memory_order_relaxed);
}

void DebugLog::SetEnabled(bool enabled) {
    EnabledFlag().store(enabled);
}

void DebugLog::Write(std::string_view line) {
    if (!Enabled()) {
        return;
    }
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void DebugLog::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}
