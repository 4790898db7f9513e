#include "ui/DeviceQueryWorker.h"

#include <utility>

DeviceQueryWorker::~DeviceQueryWorker() {
    Stop();
}

void DeviceQueryWorker::Submit(Job job) {
    {
        const std::lock_guard guard(lock);
        if (stopped) {
            return;
        }
        jobs.push_back(std::move(job));
        if (!thread.joinable()) {
            thread = std::jthread([this](std::stop_token stop) { Run(stop); });
        }
    }
    wake.notify_one();
}

void DeviceQueryWorker::Stop() {
    {
        const std::lock_guard guard(lock);
        stopped = true;
        jobs.clear();
    }
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
}

void DeviceQueryWorker::Run(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock guard(lock);
            if (!wake.wait(guard, stop, [this] { return !jobs.empty(); })) {
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job(stop);
    }
}
