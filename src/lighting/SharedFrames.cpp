#include "lighting/SharedFrames.h"

#include <algorithm>

#include "lighting/LightingTables.h"

using namespace LightTables;

namespace {

void Fill(std::span<LightValue> frame, LightValue value) {
    std::fill(frame.begin(), frame.end(), value);
}

LightValue Value(const Rgb& colour, uint8_t brightness) {
    return {colour.red, colour.green, colour.blue, brightness};
}

Rgb SingleColour(const LightingState& lighting) {
    return {lighting.red, lighting.green, lighting.blue};
}

// Blink toggles once the speed's blink period has passed; returns true when it toggled.
bool BlinkToggleDue(const LightingState& lighting, SharedEffectState& state, uint32_t nowMs) {
    const uint32_t period = kBlinkPeriods[BoundedLevel(lighting.speed)] * 200u;
    if (nowMs - state.lastTick < period) {
        return false;
    }
    state.blinkOn = !state.blinkOn;
    state.lastTick = nowMs;
    return true;
}

}  // namespace

uint8_t StepPhase(uint8_t direction, uint8_t range, uint8_t phase, uint8_t step) {
    const auto restartHigh = static_cast<uint8_t>(range >= step ? range - step : 0);
    if (direction != 0) {
        const auto next = static_cast<uint8_t>(phase + step);
        return next >= range ? 0 : next;
    }
    if (phase < step || phase - step >= range) {
        return restartHigh;
    }
    return static_cast<uint8_t>(phase - step);
}

void FadeReactiveKey(std::span<uint8_t> reactive, int position, int mode) {
    if (position < 0 || static_cast<size_t>(position) >= reactive.size()) {
        return;
    }
    const int value = reactive[position];
    int drop = 0;
    if (mode == 29) {
        if (value >= 144) {
            drop = 45;
        } else if (value >= 128) {
            drop = 40;
        } else if (value >= 112) {
            drop = 35;
        } else if (value >= 96) {
            drop = 30;
        } else if (value >= 80) {
            drop = 25;
        } else if (value >= 64) {
            drop = 20;
        } else if (value >= 32) {
            drop = 10;
        } else if (value >= 17) {
            drop = 5;
        } else if (value >= 1) {
            drop = 1;
        }
    } else {
        if (value >= 128) {
            drop = 40;
        } else if (value >= 64) {
            drop = 30;
        } else if (value >= 32) {
            drop = mode == 0 ? 15 : 10;
        } else if (value >= 17) {
            drop = 8;
        } else if (value >= 1) {
            drop = 1;
        }
    }
    reactive[position] = static_cast<uint8_t>(value - drop);
}

void MarkActiveKeys(std::span<const uint8_t> wave, std::span<uint8_t> reactive) {
    const size_t count = std::min({wave.size(), reactive.size(), size_t{9}});
    for (size_t i = 0; i < count; ++i) {
        if (wave[i] != 0) {
            reactive[i] = 255;
        }
    }
}

void RotateWaveBuffer(std::span<uint8_t> wave, bool towardsHigher, size_t count) {
    const auto part = wave.first(std::min(count, wave.size()));
    if (part.size() < 2) {
        return;
    }
    if (towardsHigher) {
        std::rotate(part.rbegin(), part.rbegin() + 1, part.rend());
    } else {
        std::rotate(part.begin(), part.begin() + 1, part.end());
    }
}

void ClearReactiveBuffers(std::span<uint8_t> reactive, std::span<uint8_t> wave) {
    std::fill(reactive.begin(), reactive.end(), 0);
    std::fill(wave.begin(), wave.end(), 0);
}

void FrameBreathingColours(std::span<LightValue> frame, const LightingState& lighting,
                           SharedEffectState& state) {
    state.phase = StepPhase(lighting.direction, 128, state.phase, 1);
    if (state.phase == 0) {
        state.colourIndex = static_cast<uint8_t>(state.colourIndex + 16);
        if (state.colourIndex > 192) {
            state.colourIndex = 0;
        }
    }
    const Rgb colour =
        lighting.multiColour ? kColourWheel[state.colourIndex] : SingleColour(lighting);
    const uint8_t brightness =
        ScaleBrightness(kBreathCurve[state.phase], BrightnessLevel(lighting.brightness));
    Fill(frame, Value(colour, brightness));
}

void FrameBreathingFour(std::span<LightValue> frame, const LightingState& lighting,
                        SharedEffectState& state) {
    state.phase = StepPhase(lighting.direction, 128, state.phase, 1);
    if (state.phase == 0) {
        ++state.colourIndex;
    }
    // Another effect may have left a wheel index here; it restarts at the first colour.
    if (state.colourIndex > 3) {
        state.colourIndex = 0;
    }
    const uint8_t brightness =
        ScaleBrightness(kBreathCurve[state.phase], BrightnessLevel(lighting.brightness));
    Fill(frame, Value(kFourColours[state.colourIndex], brightness));
}

void FrameStatic(std::span<LightValue> frame, const LightingState& lighting) {
    Fill(frame, Value(SingleColour(lighting), BrightnessLevel(lighting.brightness)));
}

void FrameSpectrum(std::span<LightValue> frame, const LightingState& lighting,
                   SharedEffectState& state) {
    state.phase = StepPhase(lighting.direction, 192, state.phase, 1);
    Fill(frame, Value(kColourWheel[state.phase], BrightnessLevel(lighting.brightness)));
}

void FrameBlinkColours(std::span<LightValue> frame, const LightingState& lighting,
                       SharedEffectState& state, uint32_t nowMs) {
    if (BlinkToggleDue(lighting, state, nowMs)) {
        state.phase = static_cast<uint8_t>(state.phase + 16);
        if (state.phase >= 192) {
            state.phase = 0;
        }
    }
    if (!state.blinkOn) {
        Fill(frame, {});
        return;
    }
    const Rgb colour = lighting.multiColour ? kColourWheel[state.phase] : SingleColour(lighting);
    Fill(frame, Value(colour, BrightnessLevel(lighting.brightness)));
}

void FrameBlinkFour(std::span<LightValue> frame, const LightingState& lighting,
                    SharedEffectState& state, uint32_t nowMs) {
    if (BlinkToggleDue(lighting, state, nowMs)) {
        ++state.phase;
    }
    if (state.phase > 3) {
        state.phase = 0;
    }
    if (!state.blinkOn) {
        Fill(frame, {});
        return;
    }
    Fill(frame, Value(kFourColours[state.phase], BrightnessLevel(lighting.brightness)));
}

void FrameOff(std::span<LightValue> frame) {
    Fill(frame, {});
}
