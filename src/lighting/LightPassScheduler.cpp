#include "lighting/LightPassScheduler.h"

#include "lighting/LightingTables.h"

using namespace LightTables;

namespace {
constexpr int kLightsOff = 0;
constexpr int kAudioMode = 29;
constexpr int kEffectListMode = 28;
}  // namespace

void LightPassScheduler::Begin(uint32_t tick) {
    lastTick_ = tick;
    passCounter_ = 0;
}

int LightPassScheduler::Period(int mode, int speed) {
    if (mode < 1 || mode >= kModeCount) {
        return 0;
    }
    return kEffectPeriods[mode][BoundedLevel(speed)];
}

PassAction LightPassScheduler::Step(uint32_t tick, int mode, int speed) {
    // A step of exactly one millisecond is not a tick of the coarse count.
    if (tick - lastTick_ <= 1) {
        return PassAction::None;
    }
    lastTick_ = tick;
    ++passCounter_;
    if (mode == kAudioMode) {
        if (passCounter_ > 1) {
            passCounter_ = 0;
            return PassAction::AudioFrame;
        }
        return PassAction::Idle;
    }
    // Lights off stays off: the user effect must not start playing in it.
    if (mode == kLightsOff) {
        passCounter_ = 0;
        return PassAction::EffectFrame;
    }
    if (mode < 1 || mode >= kModeCount || mode == kEffectListMode) {
        passCounter_ = 0;
        return PassAction::EffectList;
    }
    if (passCounter_ >= Period(mode, speed)) {
        passCounter_ = 0;
        return PassAction::EffectFrame;
    }
    return PassAction::Idle;
}
