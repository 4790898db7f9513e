// Painting keys in the custom-colour effect against the simulated keyboard on its cable: the
// cost of taking one key's colour (what the picture follows per key under the pointer), and a
// drag over 20 keys, which writes the colour page once when the drag ends, so the keyboard gets
// one page write per drag however fast the pointer moves.

#include <benchmark/benchmark.h>

#include <chrono>

#include "devices/keyboard/KeyboardController.h"
#include "hid/VirtualHidBus.h"
#include "lighting/LightingModes.h"
#include "lighting/TickSource.h"
#include "sim/SimKeyboardProduct.h"

namespace {

constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
constexpr uint8_t kWritePagedBlock = 0x0B;
constexpr int kDragKeys = 20;

struct PaintRig {
    SimKeyboardProduct keyboard;
    CCommandChannel channel{VirtualHidBus::Instance()};
    FakeTickSource ticks;
    KeyboardLighting lighting{ticks};
    KeyboardController controller{channel, lighting, &VirtualHidBus::Instance()};

    bool Open() {
        if (!keyboard.Plug(SimPath::Cable) || !channel.OpenPath(kCablePath, kLinkWired) ||
            controller.ReadKeyTables() != kCommandSuccess) {
            return false;
        }
        LightingState state = lighting.Lighting();
        state.mode = KeyboardMode::kCustomColours;
        state.red = 0xFF;
        lighting.ApplyLighting(state);
        return true;
    }
    size_t PageWrites() const {
        size_t writes = 0;
        for (const auto& packet : keyboard.Requests()) {
            writes += packet[3] == kWritePagedBlock ? 1 : 0;
        }
        return writes;
    }
};

void BM_PaintOneKeyOnThePicture(benchmark::State& state) {
    PaintRig rig;
    if (!rig.Open()) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.controller.PaintCustomKey(key, false));
        key = (key + 1) % 126;
    }
}
BENCHMARK(BM_PaintOneKeyOnThePicture);

void BM_PaintADragOver20Keys(benchmark::State& state) {
    PaintRig rig;
    if (!rig.Open()) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    // The packets of one page write, to count whole page writes by.
    size_t before = rig.PageWrites();
    rig.controller.PaintCustomKey(0, true);
    const auto packetsPerWrite = static_cast<double>(rig.PageWrites() - before);
    before = rig.PageWrites();
    size_t drags = 0;
    for (auto _ : state) {
        for (int key = 0; key < kDragKeys; ++key) {
            rig.controller.PaintCustomKey(43 + key, key + 1 == kDragKeys);
        }
        ++drags;
    }
    const double writesPerDrag = static_cast<double>(rig.PageWrites() - before) / packetsPerWrite /
                                 static_cast<double>(drags);
    // A 20-key drag takes the user about a second, so this is also the device writes per
    // second while dragging.
    state.counters["page_writes_per_drag"] = writesPerDrag;
    state.counters["keys_per_s"] =
        benchmark::Counter(static_cast<double>(drags * kDragKeys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintADragOver20Keys)->Unit(benchmark::kMillisecond);

}  // namespace
