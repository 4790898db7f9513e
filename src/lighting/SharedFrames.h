#pragma once
// The effect steps every lighted device shares: the phase rule, the reactive fade, the wave
// buffer helpers and the common whole-device frames. Each frame call writes every position of
// the span it is given.

#include <cstdint>
#include <span>

#include "lighting/LightingTypes.h"

// Phase, colour index and blink state of the common frames.
struct SharedEffectState {
    uint8_t phase = 0;
    uint8_t colourIndex = 0;
    bool blinkOn = false;
    uint32_t lastTick = 0;  // milliseconds of the last blink toggle
};

// Advances an 8-bit phase by step within [0, range): direction 1 (any non-zero value) rises and
// restarts at 0 on reaching range; direction 0 falls and restarts at range - step below 0. A
// phase found outside the range (left by another effect) restarts the same way.
uint8_t StepPhase(uint8_t direction, uint8_t range, uint8_t phase, uint8_t step);

// One fading step of a position's reactive brightness; mode 29 has its own steps. A position
// outside the span is ignored.
void FadeReactiveKey(std::span<uint8_t> reactive, int position, int mode);

// Positions 0-8 whose wave byte is set get full reactive brightness.
void MarkActiveKeys(std::span<const uint8_t> wave, std::span<uint8_t> reactive);
// Rotates the first `count` wave bytes by one place: towards higher positions when towardsHigher.
void RotateWaveBuffer(std::span<uint8_t> wave, bool towardsHigher, size_t count);
void ClearReactiveBuffers(std::span<uint8_t> reactive, std::span<uint8_t> wave);

// Brightness scaled by an 8-bit factor with truncation: value × factor / 256.
inline uint8_t ScaleBrightness(int value, int factor) {
    return static_cast<uint8_t>(value * factor / 256);
}

void FrameBreathingColours(std::span<LightValue> frame, const LightingState& lighting,
                           SharedEffectState& state);
void FrameBreathingFour(std::span<LightValue> frame, const LightingState& lighting,
                        SharedEffectState& state);
void FrameStatic(std::span<LightValue> frame, const LightingState& lighting);
void FrameSpectrum(std::span<LightValue> frame, const LightingState& lighting,
                   SharedEffectState& state);
void FrameBlinkColours(std::span<LightValue> frame, const LightingState& lighting,
                       SharedEffectState& state, uint32_t nowMs);
void FrameBlinkFour(std::span<LightValue> frame, const LightingState& lighting,
                    SharedEffectState& state, uint32_t nowMs);
void FrameOff(std::span<LightValue> frame);
