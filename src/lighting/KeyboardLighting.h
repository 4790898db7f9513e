#pragma once
// The keyboard's lighting as its device object and light thread share it: the engine, the
// pass scheduler, the effect-list player and the per-light records behind one lock, so the
// user-interface thread can change the lighting, feed audio and copy the frame while the
// light thread runs passes.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "lighting/KeyboardLightEngine.h"
#include "lighting/LightPassScheduler.h"
#include "lighting/TickSource.h"
#include "lighting/UserLightEffects.h"

class KeyboardLighting {
public:
    explicit KeyboardLighting(const TickSource& ticks, uint32_t randomSeed = 1);

    // Takes a new lighting state. When the mode changed, or is 19, the effect is reset and the
    // mode set up; returns true then (mode 19's caller then reads the custom colours).
    bool ApplyLighting(const LightingState& lighting);
    LightingState Lighting() const;
    void SetAudioLighting(const AudioLightingSettings& settings);
    AudioLightingSettings AudioLighting() const;

    void FeedAudioSpectrum(std::span<const uint8_t> bytes);
    void FeedAudioLevels(std::span<const int32_t> values);
    // A key press (1) or release (2) at a light position.
    void OnKeyEvent(int position, int state);

    void SetEffectSteps(std::vector<LightEffectStep> steps);
    void SetLightRecords(std::vector<LightRecord> records);

    // Sets one light directly (custom colours); ignored outside the frame.
    void SetLightValue(int position, LightValue value);
    KeyboardFrame CopyFrame() const;

    // Starts counting passes from the current tick; call when the light thread starts.
    void BeginPasses();
    // One pass of the light thread: the mode's step when its period has come round, then the
    // per-light records. Returns what ran.
    PassAction RunPass();
    // The passes of every tick step since the last pass (the last few after a long pause), as a
    // thread woken on each tick would have run them, so a thread whose frames are taken less
    // often than every tick can wake once per frame taken. Returns what the last one ran.
    PassAction RunPassesToNow();
    // How long the light thread waits before its next pass: until the tick count advances.
    std::chrono::steady_clock::duration NextPassWait() const { return ticks_.UntilNextTick(); }

private:
    PassAction RunPassAt(uint32_t tick);

    const TickSource& ticks_;
    mutable std::mutex mutex_;
    KeyboardLightEngine engine_;
    LightPassScheduler scheduler_;
    EffectListPlayer player_;
    LightRecordSet records_;
};
