// Time from starting the grab thread to its first completed scan, with one simulated keyboard
// on its cable: the delay before the window learns which products are there (goal: < 300 ms).

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "hid/DeviceGrabThread.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"

namespace {

// Arrivals are taken at once; the first scan wakes the waiting benchmark.
class FirstScanSink : public IDeviceGrabSink {
public:
    void EntryArrived(int /*index*/) override { ++arrivals; }
    void EntryLost(int /*index*/) override {}
    void FirstScanComplete() override {
        std::lock_guard guard(lock);
        done = true;
        wake.notify_all();
    }
    void Wait() {
        std::unique_lock guard(lock);
        wake.wait(guard, [this] { return done; });
    }

    int arrivals = 0;

private:
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
};

void BM_GrabThreadFirstScan(benchmark::State& state) {
    SimulatedProducts::Instance().UnplugAll();
    if (!SimulatedProducts::Instance().Plug("keyboard-wired")) {
        state.SkipWithError("the simulated keyboard did not plug in");
        return;
    }
    int arrivals = 0;
    for (auto _ : state) {
        DeviceList list;
        FirstScanSink sink;
        DeviceGrabThread grab(list, sink, VirtualHidBus::Instance());
        grab.Start();
        sink.Wait();
        state.PauseTiming();
        grab.Stop();
        arrivals = sink.arrivals;
        state.ResumeTiming();
    }
    state.counters["arrivals"] = arrivals;
    SimulatedProducts::Instance().UnplugAll();
}
BENCHMARK(BM_GrabThreadFirstScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
