// The program's own cost per command packet: the channel against the simulated keyboard with no
// added latency, so only packet building, the bus, the firmware model and the answer checks count.

#include <benchmark/benchmark.h>

#include <array>

#include "hid/VirtualHidBus.h"
#include "protocol/CCommandChannel.h"
#include "sim/SimKeyboardProduct.h"

namespace {

struct Setup {
    explicit Setup(SimPath path) {
        keyboard.SetLatency(path, std::chrono::milliseconds(0));
        keyboard.Plug(path);
        const bool cable = path == SimPath::Cable;
        channel.OpenPath(cable ? "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04"
                               : "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04",
                         cable ? kLinkWired : kLinkReceiver);
    }
    SimKeyboardProduct keyboard;
    CCommandChannel channel{VirtualHidBus::Instance()};
};

void BM_BeginTransferRoundTrip(benchmark::State& state, SimPath path) {
    Setup setup(path);
    for (auto _ : state) {
        if (setup.channel.BeginTransfer() != kCommandSuccess) {
            state.SkipWithError("BeginTransfer failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_BeginTransferRoundTrip, cable, SimPath::Cable)->UseRealTime();
BENCHMARK_CAPTURE(BM_BeginTransferRoundTrip, receiver, SimPath::Receiver)->UseRealTime();

// A full 512-byte key table; the "packets" counter is what one upload puts on the wire.
void BM_KeyTableUpload(benchmark::State& state, SimPath path) {
    Setup setup(path);
    std::array<uint8_t, 512> table{};
    const size_t before = setup.keyboard.Requests().size();
    if (setup.channel.WriteKeyTable(table, 0) != kCommandSuccess) {
        state.SkipWithError("WriteKeyTable failed");
        return;
    }
    state.counters["packets"] = static_cast<double>(setup.keyboard.Requests().size() - before);
    for (auto _ : state) {
        if (setup.channel.WriteKeyTable(table, 0) != kCommandSuccess) {
            state.SkipWithError("WriteKeyTable failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_KeyTableUpload, cable, SimPath::Cable)->UseRealTime();
BENCHMARK_CAPTURE(BM_KeyTableUpload, receiver, SimPath::Receiver)->UseRealTime();

}  // namespace
