// Host-driven lighting through the simulated receiver: how many frames reach the keyboard per
// second and how many are dropped as stale, for answers 1, 3 and 5 ms late, with frames offered
// as fast as the streamer can take them (every 2 ms) and at the receiver's frame timer (70 ms).
// And how long stopping a synchronisation thread takes while it is blocked in a read.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "devices/keyboard/KeyboardConsumerLink.h"
#include "devices/keyboard/KeyboardFrameStreamer.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimKeyboardProduct.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kReceiverPath = "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04";
constexpr const char* kCableEvents = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col03";
constexpr size_t kFrameLength = 110 * 3;  // a 110-slot keyboard: 14 packets through the receiver

// Args: answer latency in ms, frame interval in ms.
void BM_ReceiverFrameStreaming(benchmark::State& state) {
    SimKeyboardProduct keyboard;
    keyboard.SetLatency(SimPath::Receiver, std::chrono::milliseconds(state.range(0)));
    keyboard.Plug(SimPath::Receiver);
    CCommandChannel channel{VirtualHidBus::Instance()};
    if (!channel.OpenPath(kReceiverPath, kLinkReceiver)) {
        state.SkipWithError("receiver did not open");
        return;
    }
    const auto interval = std::chrono::milliseconds(state.range(1));
    KeyboardFrameStreamer streamer(channel);
    streamer.Start();
    KeyboardFrameBytes frame{};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame[0];
        streamer.Submit(frame, kFrameLength);
        std::this_thread::sleep_for(interval);
    }
    streamer.WaitIdle(10s);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    streamer.Stop();
    const auto stats = streamer.Stats();
    state.counters["sent_per_s"] = static_cast<double>(stats.sent) / seconds;
    state.counters["drop_pct"] =
        100.0 * static_cast<double>(stats.dropped) / static_cast<double>(stats.submitted);
    state.counters["failed"] = static_cast<double>(stats.failed);
    state.counters["packets_per_frame"] =
        stats.sent == 0
            ? 0.0
            : static_cast<double>(keyboard.LivePackets()) / static_cast<double>(stats.sent);
}
BENCHMARK(BM_ReceiverFrameStreaming)
    ->ArgsProduct({{1, 3, 5}, {2}})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiverFrameStreaming)
    ->ArgsProduct({{1, 3, 5}, {70}})
    ->Iterations(40)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Each iteration opens the consumer interface, lets the thread block in its read (no report
// comes) and times only the stop.
void BM_SyncThreadStop(benchmark::State& state) {
    SimKeyboardProduct keyboard;
    keyboard.Plug(SimPath::Cable);
    KeyboardConsumerLink link(&VirtualHidBus::Instance(), [](uint16_t) {});
    for (auto _ : state) {
        state.PauseTiming();
        if (!link.Open(kCableEvents)) {
            state.SkipWithError("consumer interface did not open");
            break;
        }
        std::this_thread::sleep_for(2ms);
        state.ResumeTiming();
        link.Close();
    }
}
BENCHMARK(BM_SyncThreadStop)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
