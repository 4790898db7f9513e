#pragma once
// One thread that runs a device's exchanges (link and battery queries) in the order they were
// handed over, so the UI thread never waits for a device that does not answer. The jobs post
// their results back themselves. The thread starts with the first job and stops on Stop or
// destruction; a job sees the stop request through its token.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

class DeviceQueryWorker {
public:
    using Job = std::function<void(std::stop_token)>;

    DeviceQueryWorker() = default;
    ~DeviceQueryWorker();
    DeviceQueryWorker(const DeviceQueryWorker&) = delete;
    DeviceQueryWorker& operator=(const DeviceQueryWorker&) = delete;

    // Queues the job; ignored once stopped.
    void Submit(Job job);
    // Drops the jobs not started, asks the running one to stop and waits for it.
    void Stop();

private:
    void Run(std::stop_token stop);

    std::mutex lock;
    std::condition_variable_any wake;
    std::deque<Job> jobs;
    bool stopped = false;
    std::jthread thread;
};
