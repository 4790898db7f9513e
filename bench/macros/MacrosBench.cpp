// Macro upload and recording costs.
// - Encoding and sending 50 macros of 80 events each (a 16 KB table) to the simulated keyboard
//   on its cable: host CPU per packet and in total, against the 1 ms per packet the USB
//   transfer takes (goal: host cost at most 5 % of it). Reading the 50 event files is included.
// - The recorder's cost per captured event, through the queue the sources deliver to (goal: at
//   most 20 µs per event).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <numeric>

#include "hid/VirtualHidBus.h"
#include "macros/InputSource.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTable.h"
#include "macros/MacroUpload.h"
#include "sim/SimKeyboardProduct.h"

namespace {

constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
constexpr size_t kMacros = 50;
constexpr size_t kEvents = 80;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A library of 50 macros × 80 events in a scratch folder, removed afterwards.
class BenchLibrary {
public:
    BenchLibrary()
        : folder_(std::filesystem::temp_directory_path() /
                  ("moskeral-macros-bench-" + std::to_string(::getpid()))),
          library_((std::filesystem::create_directories(folder_), folder_)) {
        std::vector<Json::Value> events;
        for (size_t i = 0; i < kEvents; ++i) {
            events.push_back(
                MacroEvent{kMacroEventKey, static_cast<int>(4 + i % 26), i % 2 == 0, 25}.ToJson());
        }
        for (size_t m = 0; m < kMacros; ++m) {
            library_.NewMacro();
            library_.SaveEvents(m, events);
        }
        order_.resize(kMacros);
        std::iota(order_.begin(), order_.end(), uint8_t{0});
    }
    ~BenchLibrary() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    BenchLibrary(const BenchLibrary&) = delete;
    BenchLibrary& operator=(const BenchLibrary&) = delete;

    const MacroLibrary& Library() const { return library_; }
    const std::vector<uint8_t>& Order() const { return order_; }

private:
    std::filesystem::path folder_;
    MacroLibrary library_;
    std::vector<uint8_t> order_;
};

void BM_EncodeMacroTable(benchmark::State& state) {
    BenchLibrary bench;
    for (auto _ : state) {
        std::vector<std::vector<MacroEvent>> macros;
        for (const MacroInfo& macro : bench.Library().Macros()) {
            std::vector<MacroEvent> events;
            for (const Json::Value& event : bench.Library().LoadEvents(macro)) {
                events.push_back(MacroEvent::FromJson(event));
            }
            macros.push_back(std::move(events));
        }
        benchmark::DoNotOptimize(EncodeMacroTable(macros));
    }
}
BENCHMARK(BM_EncodeMacroTable)->Unit(benchmark::kMillisecond);

void BM_UploadMacrosToSimulatedKeyboard(benchmark::State& state) {
    BenchLibrary bench;
    SimKeyboardProduct keyboard;
    keyboard.Plug(SimPath::Cable);
    CCommandChannel channel{VirtualHidBus::Instance()};
    if (!channel.OpenPath(kCablePath, kLinkWired)) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    double cpu = 0;
    size_t packets = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        const MacroUploadResult upload = UploadMacros(channel, bench.Library(), bench.Order());
        cpu += ThreadCpuSeconds() - start;
        if (upload.result != kMacroUploadDone) {
            state.SkipWithError("the upload failed");
            return;
        }
        // Device information, begin, the table's chunks, end.
        const size_t chunk = channel.ChunkSize();
        packets += 3 + (upload.table.size() + chunk - 1) / chunk;
    }
    const double perPacketUs = cpu / static_cast<double>(packets) * 1e6;
    state.counters["packets"] =
        static_cast<double>(packets) / static_cast<double>(state.iterations());
    state.counters["host_cpu_us_per_packet"] = perPacketUs;
    state.counters["host_cpu_ms_total"] = cpu / static_cast<double>(state.iterations()) * 1e3;
    // The USB transfer takes 1 ms per packet; the host's share of that.
    state.counters["host_pct_of_usb"] = perPacketUs / 1000.0 * 100.0;
}
BENCHMARK(BM_UploadMacrosToSimulatedKeyboard)->Unit(benchmark::kMillisecond);

void BM_RecordEvent(benchmark::State& state) {
    MacroRecorder recorder;
    HookEventQueue queue;
    recorder.StartRecording(RecordTimeMode::Measured, RecordPlacement::Append);
    uint32_t time = 0;
    size_t key = 0;
    for (auto _ : state) {
        // Press and release keys A to Z in turn, as a typist would.
        const auto scan = static_cast<uint8_t>(0x10 + key / 2 % 26);
        queue.OnHookEvent(HookEvent::Key(key % 2 == 0, scan, false, time += 30));
        for (const HookEvent& event : queue.WaitAndTake(std::chrono::milliseconds(0))) {
            recorder.OnHookEvent(event);
        }
        ++key;
        if (recorder.Events().size() >= kMaxMacroEvents) {
            state.PauseTiming();
            recorder.SetEvents({});
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordEvent);

}  // namespace
