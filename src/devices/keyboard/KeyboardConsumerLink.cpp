#include "devices/keyboard/KeyboardConsumerLink.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/DebugLog.h"

namespace {

// How long the thread rests between attempts while it has nothing to read.
constexpr auto kIdleWait = std::chrono::milliseconds(1);

}  // namespace

KeyboardConsumerLink::KeyboardConsumerLink(IHidBackend* backend, Handler onEvent)
    : owned(backend != nullptr ? std::make_unique<CHidDevice>(*backend)
                               : std::make_unique<CHidDevice>()),
      device(owned.get()),
      handler(std::move(onEvent)) {}

KeyboardConsumerLink::~KeyboardConsumerLink() {
    Close();
}

bool KeyboardConsumerLink::IsOpen() const {
    return open.load() && device->IsOpen();
}

bool KeyboardConsumerLink::Open(const std::string& path) {
    StopThread();
    CloseDevice();
    device = owned.get();
    open.store(device->Open(path, true, true, true, false));
    thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return open.load();
}

bool KeyboardConsumerLink::Attach(CHidDevice& held) {
    StopThread();
    // After a replug the same interface comes back, opened afresh by discovery: closing what
    // was held before would close it.
    if (device != &held) {
        CloseDevice();
    }
    device = &held;
    open.store(held.IsOpen());
    thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return open.load();
}

void KeyboardConsumerLink::Close() {
    StopThread();
    open.store(false);
    CloseDevice();
}

void KeyboardConsumerLink::CloseDevice() {
    std::lock_guard lock(tablesMutex);
    device->Close();
}

void KeyboardConsumerLink::StopThread() {
    if (!thread.joinable()) {
        return;
    }
    thread.request_stop();
    // Closing the interface is what ends a read that waits for a report with no time limit.
    CloseDevice();
    idle.notify_all();
    thread.join();
    thread = std::jthread();
    DebugLog::Write("线程退出：：对象处于激发状态");
}

void KeyboardConsumerLink::Run(std::stop_token stop) {
    std::vector<uint8_t> report;
    auto rest = [&] {
        std::unique_lock lock(idleMutex);
        idle.wait_for(lock, stop, kIdleWait, [] { return false; });
    };
    while (!stop.stop_requested()) {
        if (!open.load() || !device->IsOpen()) {
            rest();
            continue;
        }
        {
            std::lock_guard lock(tablesMutex);
            report.assign(std::max<size_t>(device->Caps().inputReportByteLength, 1), 0);
        }
        size_t got = 0;
        if (device->Read(report.data(), report.size(), got, -1) != 1 || got == 0) {
            rest();
            continue;
        }
        DebugLog::Write("接收到自动添加设备的同步信息要求  TEST");
        if (const uint16_t value = EventValue(report, got); value != 0) {
            handler(value);
        }
    }
    DebugLog::Write("MS 设备同步线程设定退出");
}

uint16_t KeyboardConsumerLink::EventValue(const std::vector<uint8_t>& report, size_t got) {
    std::lock_guard lock(tablesMutex);
    if (!device->UnpackReport(report.data(), got, HidReportType::Input)) {
        return 0;
    }
    for (const HidDataItem& item : device->DataItems(HidReportType::Input)) {
        if (item.isButton) {
            return item.usages.empty() ? 0 : item.usages.front();
        }
    }
    return 0;
}
