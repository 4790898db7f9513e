#pragma once
// Decides what one pass of the light thread does: the pass counter counts tick steps of the
// coarse tick count, and each mode runs its frame when the counter reaches the mode's period
// for the speed level. Passes that see no new tick do nothing, so a thread that wakes every
// millisecond paces effects like one that wakes once per tick.

#include <cstdint>

enum class PassAction {
    None,         // no tick step since the last pass
    Idle,         // a tick was counted; the mode's period has not come round yet
    EffectFrame,  // run the mode's frame
    AudioFrame,   // mode 29
    EffectList,   // mode 28 and numbers above the effects: the effect-list player
};

class LightPassScheduler {
public:
    // Starts counting from this tick.
    void Begin(uint32_t tick);
    // One pass at `tick` for a mode (any value) and speed level (bounded to 0-4).
    PassAction Step(uint32_t tick, int mode, int speed);
    int PassCounter() const { return passCounter_; }
    uint32_t LastTick() const { return lastTick_; }

    // The period (in counted ticks) of a mode at a speed level; 0 for numbers without one.
    static int Period(int mode, int speed);

private:
    uint32_t lastTick_ = 0;
    int passCounter_ = 0;
};
