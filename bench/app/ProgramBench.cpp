// The main window with one simulated keyboard on its cable, offscreen:
// - from creating the window to the keyboard's item shown and selected, which happens inside
//   the grab thread's first scan (goal: < 300 ms);
// - the CPU the whole process uses over 10 s with the window hidden (goal: < 1 % of a core);
// - how late the UI thread's event loop handles what is posted to it while a receiver answers
//   nothing (p50, p99 and max over 20 s; goal: max < 100 ms, so a second start comes to the
//   front at once).
// bench/app/program_start.py measures the first figure for the whole program from exec.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchProgram.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMainWnd.h"

namespace {

std::unique_ptr<CMainWnd> OpenWindow() {
    auto window = std::make_unique<CMainWnd>();
    window->SetHidBackend(VirtualHidBus::Instance());
    if (!window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device"))) {
        return nullptr;
    }
    window->resize(800, 572);
    window->ShowWindow(true);
    return window;
}

// Runs the event loop until the keyboard's item is selected; false after 10 s.
bool WaitForSelectedKeyboard(CMainWnd& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (window.SelectedDevice() == nullptr) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The program set up with one simulated keyboard (on its cable unless named otherwise); false
// (and the benchmark skipped) when it does not plug in.
bool SetUpWithOneKeyboard(benchmark::State& state, const char* product = "keyboard-wired") {
    SetUpProgram();
    SimulatedProducts::Instance().UnplugAll();
    if (!SimulatedProducts::Instance().Plug(product)) {
        state.SkipWithError("the simulated keyboard did not plug in");
        return false;
    }
    return true;
}

void BM_WindowStartToSelectedKeyboard(benchmark::State& state) {
    if (!SetUpWithOneKeyboard(state)) {
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<CMainWnd> window = OpenWindow();
        if (window == nullptr || !WaitForSelectedKeyboard(*window)) {
            state.SkipWithError("no selected keyboard");
            break;
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    SimulatedProducts::Instance().UnplugAll();
}
BENCHMARK(BM_WindowStartToSelectedKeyboard)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

void BM_HiddenWindowCpuOverTenSeconds(benchmark::State& state) {
    if (!SetUpWithOneKeyboard(state)) {
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<CMainWnd> window = OpenWindow();
        if (window == nullptr || !WaitForSelectedKeyboard(*window)) {
            state.SkipWithError("no selected keyboard");
            break;
        }
        // Past the first scan's own bring-to-front, then hidden as the tray icon's click does
        // (battery queries paused).
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        if (window->IsShownOnScreen()) {
            window->ToggleFromTray();
        }

        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        QEventLoop idle;
        QTimer::singleShot(10000, &idle, &QEventLoop::quit);
        idle.exec();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
        state.counters["hidden"] = window->isVisible() ? 0 : 1;
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    SimulatedProducts::Instance().UnplugAll();
}
BENCHMARK(BM_HiddenWindowCpuOverTenSeconds)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_EventLoopLatencyWithASilentReceiver(benchmark::State& state) {
    // The receiver is plugged but drops every answer, as one whose keyboard has gone silent.
    if (!SetUpWithOneKeyboard(state, "keyboard-receiver,no-answer=1000000")) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr auto kProbeEvery = std::chrono::milliseconds(10);
    constexpr auto kRun = std::chrono::seconds(20);
    for (auto _ : state) {
        std::unique_ptr<CMainWnd> window = OpenWindow();
        if (window == nullptr) {
            state.SkipWithError("no window");
            break;
        }
        // Every 10 ms a probe is posted to the UI thread; its lateness is how long the loop
        // was busy elsewhere (a second start's message would wait as long).
        std::vector<double> lateMs;
        QEventLoop run;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, &run, [&lateMs, &run] {
            const auto posted = Clock::now();
            QMetaObject::invokeMethod(
                &run,
                [&lateMs, posted] {
                    lateMs.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                },
                Qt::QueuedConnection);
        });
        const auto start = Clock::now();
        probe.start(kProbeEvery);
        QTimer::singleShot(kRun, &run, &QEventLoop::quit);
        run.exec();
        probe.stop();
        // While the loop is blocked the probe timer does not tick either: fewer probes handled
        // than expected shows how long it was blocked in all.
        const double expected = std::chrono::duration<double, std::milli>(kRun) / kProbeEvery;
        std::sort(lateMs.begin(), lateMs.end());
        const auto at = [&lateMs](double share) {
            return lateMs.empty() ? 0.0
                                  : lateMs[std::min(lateMs.size() - 1,
                                                    static_cast<size_t>(share * lateMs.size()))];
        };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = lateMs.empty() ? 0.0 : lateMs.back();
        state.counters["probes_handled"] = static_cast<double>(lateMs.size());
        state.counters["probes_expected"] = expected;
        state.counters["run_s"] = std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    SimulatedProducts::Instance().UnplugAll();
}
BENCHMARK(BM_EventLoopLatencyWithASilentReceiver)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
