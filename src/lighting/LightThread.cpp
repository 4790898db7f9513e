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

void LightThread::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void LightThread::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        const std::chrono::steady_clock::duration wait = pass_();
        std::unique_lock lock(mutex_);
        static_cast<void>(wake_.wait_for(lock, stop, wait, [this] { return woken_; }));
        woken_ = false;
    }
    DebugLog::Write("KB灯光线程设定退出");
}
