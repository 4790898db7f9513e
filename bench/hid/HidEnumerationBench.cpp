// One full enumeration over a fixture tree of 64 hidraw nodes, as the discovery thread does it
// every 100 ms: under 1 ms keeps that poll under 1 % of a core.

#include <benchmark/benchmark.h>

#include "HidrawFixtureTree.h"
#include "hid/CHidDevice.h"
#include "hid/HidrawBackend.h"
#include "sim/SimKeyboardIdentity.h"

namespace {

constexpr int kNodeCount = 64;

// 32 keyboards, each with its boot interface and its four-collection control interface.
const HidrawFixtureTree& Tree() {
    static HidrawFixtureTree tree;
    static const bool built = [] {
        for (int number = 0; number < kNodeCount; ++number) {
            const bool control = number % 2 == 1;
            const auto descriptor = control ? SimKeyboard::ControlInterfaceDescriptor()
                                            : SimKeyboard::KeyboardInterfaceDescriptor();
            HidrawFixtureTree::Node node;
            node.number = number;
            node.vid = SimKeyboard::kVendorId;
            node.pid = SimKeyboard::kWiredProductId;
            node.interfaceNumber = control ? 1 : 0;
            node.usbDevice = "1-" + std::to_string(number / 2 + 1);
            node.descriptor.assign(descriptor.begin(), descriptor.end());
            tree.AddNode(node);
        }
        return true;
    }();
    (void)built;
    return tree;
}

// The discovery poll: one backend for the program's life, so unchanged nodes come from its cache.
void BM_EnumerateRepeatedly(benchmark::State& state) {
    HidrawBackend backend(Tree().SysfsRoot(), Tree().DevRoot());
    CHidDevice device(backend);
    for (auto _ : state) {
        device.Enumerate();
        benchmark::DoNotOptimize(device.PathCount());
    }
    state.counters["paths"] = device.PathCount();
}
BENCHMARK(BM_EnumerateRepeatedly)->Unit(benchmark::kMicrosecond);

// The first scan: every node's sysfs files read and its descriptor parsed.
void BM_EnumerateFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        HidrawBackend backend(Tree().SysfsRoot(), Tree().DevRoot());
        CHidDevice device(backend);
        device.Enumerate();
        benchmark::DoNotOptimize(device.PathCount());
    }
}
BENCHMARK(BM_EnumerateFirstTime)->Unit(benchmark::kMicrosecond);

}  // namespace
