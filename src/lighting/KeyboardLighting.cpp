#include "lighting/KeyboardLighting.h"

#include <algorithm>

KeyboardLighting::KeyboardLighting(const TickSource& ticks, uint32_t randomSeed)
    : ticks_(ticks), engine_(randomSeed) {}

bool KeyboardLighting::ApplyLighting(const LightingState& lighting) {
    std::lock_guard lock(mutex_);
    const bool modeChanged = lighting.mode != engine_.Lighting().mode;
    engine_.Lighting() = lighting;
    if (!modeChanged && lighting.mode != KeyboardMode::kCustomColours) {
        return false;
    }
    engine_.ResetEffect();
    engine_.SetUpMode(lighting.mode);
    return true;
}

LightingState KeyboardLighting::Lighting() const {
    std::lock_guard lock(mutex_);
    return engine_.Lighting();
}

void KeyboardLighting::SetAudioLighting(const AudioLightingSettings& settings) {
    std::lock_guard lock(mutex_);
    engine_.AudioLighting() = settings;
}

AudioLightingSettings KeyboardLighting::AudioLighting() const {
    std::lock_guard lock(mutex_);
    return engine_.AudioLighting();
}

void KeyboardLighting::FeedAudioSpectrum(std::span<const uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    engine_.FeedAudioSpectrum(bytes);
}

void KeyboardLighting::FeedAudioLevels(std::span<const int32_t> values) {
    std::lock_guard lock(mutex_);
    engine_.FeedAudioLevels(values);
}

void KeyboardLighting::OnKeyEvent(int position, int state) {
    std::lock_guard lock(mutex_);
    engine_.OnKeyEvent(position, state);
}

void KeyboardLighting::SetEffectSteps(std::vector<LightEffectStep> steps) {
    std::lock_guard lock(mutex_);
    player_.SetSteps(std::move(steps));
}

void KeyboardLighting::SetLightRecords(std::vector<LightRecord> records) {
    const uint32_t now = ticks_.TickCount();
    std::lock_guard lock(mutex_);
    records_.SetRecords(std::move(records), now);
}

void KeyboardLighting::SetLightValue(int position, LightValue value) {
    std::lock_guard lock(mutex_);
    if (position >= 0 && position < kKeyboardLightCount) {
        engine_.Frame()[position] = value;
    }
}

KeyboardFrame KeyboardLighting::CopyFrame() const {
    std::lock_guard lock(mutex_);
    return engine_.Frame();
}

void KeyboardLighting::BeginPasses() {
    const uint32_t now = ticks_.TickCount();
    std::lock_guard lock(mutex_);
    scheduler_.Begin(now);
}

PassAction KeyboardLighting::RunPass() {
    const uint32_t now = ticks_.TickCount();
    std::lock_guard lock(mutex_);
    return RunPassAt(now);
}

PassAction KeyboardLighting::RunPassesToNow() {
    constexpr uint64_t kMaxPasses = 4;
    const uint32_t now = ticks_.TickCount();
    std::lock_guard lock(mutex_);
    // Tick steps are 15 or 16 ms long: 125 ms is 8 of them.
    const uint64_t elapsed = now - scheduler_.LastTick();
    const uint64_t passes = std::clamp<uint64_t>((elapsed * 8 + 62) / 125, 1, kMaxPasses);
    PassAction action = PassAction::None;
    for (uint64_t left = passes; left-- > 0;) {
        action = RunPassAt(now - static_cast<uint32_t>(left * 125 / 8));
    }
    return action;
}

PassAction KeyboardLighting::RunPassAt(uint32_t now) {
    const LightingState& lighting = engine_.Lighting();
    const PassAction action = scheduler_.Step(now, lighting.mode, lighting.speed);
    switch (action) {
        case PassAction::None:
            return action;
        case PassAction::EffectFrame:
            engine_.RenderFrame(now);
            break;
        case PassAction::AudioFrame:
            engine_.RenderAudioFrame();
            break;
        case PassAction::EffectList:
            player_.Play(engine_.Frame(), now, lighting.speed);
            break;
        case PassAction::Idle:
            break;
    }
    records_.Apply(engine_.Frame(), now);
    return action;
}
