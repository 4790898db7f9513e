// The keyboard plugged in and out 1000 times through the window's own discovery (cable,
// receiver and both at once in turn, answers 1 ms late): cycles per second, and descriptors,
// threads and resident memory at cycles 0, 500 and 1000 (goal: equal within noise). The grab
// thread scans every 2 ms here so the cycles do not wait on its 100 ms poll.
// Then, with the program's own 100 ms poll, the time from plugging the keyboard in to its first
// completed read (goal: <= 150 ms).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BenchProgram.h"
#include "hid/VirtualHidBus.h"
#include "protocol/COstrevanUSBDevice.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"

namespace {

using Clock = std::chrono::steady_clock;

int CountEntries(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Runs the event loop until `done`; false after 10 s.
bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

std::unique_ptr<CMainWnd> OpenWindow(std::chrono::milliseconds scanInterval) {
    SetUpProgram();
    auto window = std::make_unique<CMainWnd>();
    window->SetHidBackend(VirtualHidBus::Instance());
    window->SetScanInterval(scanInterval);
    if (!window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device"))) {
        return nullptr;
    }
    return window;
}

void Record(benchmark::State& state, const std::string& at) {
    state.counters["fds_" + at] = CountEntries("/proc/self/fd");
    state.counters["threads_" + at] = CountEntries("/proc/self/task");
    state.counters["rss_kb_" + at] = static_cast<double>(ResidentKb());
}

void BM_HotplugSoak(benchmark::State& state) {
    constexpr int kCycles = 1000;
    auto& products = SimulatedProducts::Instance();
    products.UnplugAll();
    std::unique_ptr<CMainWnd> window = OpenWindow(std::chrono::milliseconds(2));
    if (!window || !products.Plug("keyboard-wired,latency=1") ||
        !RunUntil([&] { return window->SelectedDevice() != nullptr; })) {
        state.SkipWithError("the keyboard did not connect");
        return;
    }
    CCommandChannel& channel = window->SelectedDevice()->Channel();
    products.Unplug("keyboard-wired");
    RunUntil([&] { return !channel.IsOpen(); });
    const char* const names[] = {"keyboard-wired,latency=1", "keyboard-receiver,latency=1",
                                 "keyboard-both,latency=1"};
    const char* const plainNames[] = {"keyboard-wired", "keyboard-receiver", "keyboard-both"};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int cycle = 0; cycle <= kCycles; ++cycle) {
            if (cycle % 500 == 0) {
                Record(state, std::to_string(cycle));
            }
            if (cycle == kCycles) {
                break;
            }
            const int which = cycle % 3;
            if (!products.Plug(names[which]) || !RunUntil([&] {
                    return channel.IsOpen() &&
                           (channel.Wired().IsCurrent() || channel.Receiver().IsCurrent());
                })) {
                state.SkipWithError("a plug was not taken");
                return;
            }
            products.Unplug(plainNames[which]);
            if (!RunUntil([&] { return !channel.IsOpen(); })) {
                state.SkipWithError("an unplug was not taken");
                return;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cycles_per_s"] = kCycles / seconds;
    }
    window.reset();
    products.UnplugAll();
}
BENCHMARK(BM_HotplugSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_PlugToFirstCompletedRead(benchmark::State& state) {
    auto& products = SimulatedProducts::Instance();
    products.UnplugAll();
    std::unique_ptr<CMainWnd> window = OpenWindow(std::chrono::milliseconds(100));
    if (!window || !products.Plug("keyboard-wired,latency=1") ||
        !RunUntil([&] { return window->SelectedDevice() != nullptr; })) {
        state.SkipWithError("the keyboard did not connect");
        return;
    }
    CCommandChannel& channel = window->SelectedDevice()->Channel();
    double openMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        products.Unplug("keyboard-wired");
        RunUntil([&] { return !channel.IsOpen(); });
        const uint64_t before = products.Keyboard()->RequestCount();
        state.ResumeTiming();
        const auto start = Clock::now();
        products.Plug("keyboard-wired,latency=1");
        RunUntil([&] { return channel.IsOpen(); });
        openMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // A request reached the keyboard; its answer comes 1 ms later.
        if (!RunUntil([&] { return products.Keyboard()->RequestCount() > before; })) {
            state.SkipWithError("nothing was read");
            return;
        }
    }
    state.counters["channel_open_ms"] = openMs / static_cast<double>(state.iterations());
    window.reset();
    products.UnplugAll();
}
BENCHMARK(BM_PlugToFirstCompletedRead)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
