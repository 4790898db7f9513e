// The main window with one simulated keyboard on its cable, offscreen:
// - from creating the window to the keyboard's item shown and selected, which happens inside
//   the grab thread's first scan (goal: < 300 ms);
// - the CPU the whole process uses over 10 s with the window hidden (goal: < 1 % of a core).
// bench/app/program_start.py measures the first figure for the whole program from exec.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMainWnd.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/DeviceControls.h"

namespace {

void SetUpProgram() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto data = std::filesystem::temp_directory_path() / "moskeral-bench-data";
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    static int argc = 1;
    static char name[] = "program_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    dui::CPaintManagerUI::SetInstancePath(QStringLiteral(MOSKERAL_SOURCE_DIR "/data/"));
    dui::CPaintManagerUI::SetResourcePath(QStringLiteral(MOSKERAL_SOURCE_DIR "/data/skin/"));
    dui::CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml"));
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CDeviceOptionUI"), [] { return new CDeviceOptionUI(); });
    factory.RegistControl(QStringLiteral("CMpDevicePowerUI"),
                          [] { return new CMpDevicePowerUI(); });
    RegisterDeviceControls();
}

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

// The program set up with one simulated keyboard on its cable; false (and the benchmark
// skipped) when it does not plug in.
bool SetUpWithOneKeyboard(benchmark::State& state) {
    SetUpProgram();
    SimulatedProducts::Instance().UnplugAll();
    if (!SimulatedProducts::Instance().Plug("keyboard-wired")) {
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

}  // namespace
