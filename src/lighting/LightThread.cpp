#include "lighting/LightThread.h"

#include "platform/DebugLog.h"

LightThread::~LightThread() {
    Stop();
}

void LightThread::Start(Pass pass) {
    Stop();
    pass_ = std::move(pass);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void LightThread::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    thread_.request_stop();
    thread_.join();
    thread_ = {};
}

void LightThread::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        const std::chrono::steady_clock::duration wait = pass_();
        std::unique_lock lock(mutex_);
        // Only the stop request ends the wait early; the predicate never does.
        static_cast<void>(wake_.wait_for(lock, stop, wait, [] { return false; }));
    }
    DebugLog::Write("KB灯光线程设定退出");
}
