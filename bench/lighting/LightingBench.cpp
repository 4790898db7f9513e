// Cost of one light-thread step per keyboard effect over the 170 light positions, and of a
// whole pass (scheduler, frame, per-light records) as the light thread runs it.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "lighting/KeyboardLightEngine.h"
#include "lighting/KeyboardLighting.h"
#include "lighting/TickSource.h"

namespace {

void PrepareMode(KeyboardLightEngine& engine, int mode) {
    engine.Lighting() = {.mode = static_cast<uint8_t>(mode),
                         .brightness = 4,
                         .speed = 4,
                         .direction = 1,
                         .multiColour = 1,
                         .red = 200,
                         .green = 100,
                         .blue = 50};
    engine.ResetEffect();
    engine.SetUpMode(mode);
}

void BM_EffectFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    KeyboardLightEngine engine(5);
    PrepareMode(engine, mode);
    uint32_t now = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 16 == 0) {
            engine.OnKeyEvent(frame % 126, 1 + (frame / 16) % 2);
        }
        engine.RenderFrame(now += 16);
        benchmark::DoNotOptimize(engine.Frame().data());
    }
}
BENCHMARK(BM_EffectFrame)->DenseRange(1, 30);

void BM_AudioFrame(benchmark::State& state) {
    KeyboardLightEngine engine(5);
    PrepareMode(engine, KeyboardMode::kAudio);
    engine.AudioLighting().style = static_cast<uint8_t>(state.range(0));
    engine.AudioLighting().barMultiColour = 1;
    std::array<uint8_t, 100> spectrum{};
    int frame = 0;
    for (auto _ : state) {
        spectrum[0] = static_cast<uint8_t>(frame * 37);
        spectrum[1] = static_cast<uint8_t>(++frame % 8);
        for (int i = 1; i < 25; ++i) {
            spectrum[4 * i] = spectrum[0];
            spectrum[4 * i + 1] = spectrum[1];
        }
        engine.FeedAudioSpectrum(spectrum);
        engine.RenderAudioFrame();
        benchmark::DoNotOptimize(engine.Frame().data());
    }
}
BENCHMARK(BM_AudioFrame)->DenseRange(0, 6);

void BM_EffectListPass(benchmark::State& state) {
    EffectListPlayer player;
    std::vector<LightEffectStep> steps;
    for (uint8_t type : {0, 1, 2, 4, 5}) {
        steps.push_back(
            {.type = type, .brightness = 4, .speed = 4, .multiColour = 1, .timeMs = 100});
    }
    player.SetSteps(steps);
    KeyboardFrame frame{};
    uint32_t now = 0;
    for (auto _ : state) {
        player.Play(frame, now += 16, 4);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_EffectListPass);

// A full pass with a new tick each time: lock, scheduler, mode 1 frame, 170 per-light records.
void BM_WholePass(benchmark::State& state) {
    FakeTickSource ticks;
    KeyboardLighting lighting(ticks);
    lighting.ApplyLighting({.mode = 1, .brightness = 4, .speed = 4, .multiColour = 1});
    std::vector<LightRecord> records(170, LightRecord{.type = 0, .brightness = 4, .present = true});
    lighting.SetLightRecords(records);
    lighting.BeginPasses();
    for (auto _ : state) {
        ticks.AdvanceTicks(1);
        benchmark::DoNotOptimize(lighting.RunPass());
    }
}
BENCHMARK(BM_WholePass);

// A pass that sees no new tick: what the thread pays on each of its millisecond wake-ups.
void BM_IdlePass(benchmark::State& state) {
    FakeTickSource ticks;
    KeyboardLighting lighting(ticks);
    lighting.ApplyLighting({.mode = 1, .brightness = 4, .speed = 4});
    lighting.BeginPasses();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lighting.RunPass());
    }
}
BENCHMARK(BM_IdlePass);

}  // namespace
