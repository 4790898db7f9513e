#pragma once
// The headset's software lighting: from the profile's lighting and a millisecond tick, the
// colours of its 13 positions. Effects 0-4 and 6-8 run their frame every 8, 6, 4, 2 or 1 ticks
// for speed 0-4. Effects 6 and 7 (reactive wave, paired ripple) only ever fade, since nothing
// on the headset sets off a ripple, so they are dark. Effect 5 and those above 8 play the user's
// own effect, which is not rendered here: Renders() is false for them and no frame is made.

#include <cstdint>
#include <span>

#include "lighting/SharedFrames.h"
#include "profiles/ProfileRecords.h"

class HeadsetLightEngine {
public:
    static constexpr int kLightCount = 13;

    void SetLighting(const LightInfo& light);
    const LightingState& Lighting() const { return lighting; }
    // True for the effects this engine renders.
    bool Renders() const;
    // One tick; true when a new frame was written into `frame`.
    bool Tick(uint32_t nowMs, std::span<LightValue> frame);

    // Ticks between frames at a speed level (bounded to 0-4).
    static int Period(int speed);

private:
    void HeadsetWave(std::span<LightValue> frame);

    LightingState lighting;
    SharedEffectState state;
    int ticks = 0;
};
