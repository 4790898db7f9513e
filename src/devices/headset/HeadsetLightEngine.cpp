#include "devices/headset/HeadsetLightEngine.h"

#include <algorithm>
#include <array>

#include "lighting/LightingTables.h"

namespace {

constexpr int kWaveHueRange = 192;
constexpr int kWaveCurveRange = 96;
constexpr int kWaveHueOffset = 16;
constexpr int kWaveCurveOffset = 10;
constexpr int kWaveCurveStep = 3;

}  // namespace

void HeadsetLightEngine::SetLighting(const LightInfo& light) {
    lighting.mode = light.SelectItem;
    lighting.brightness = light.Light;
    lighting.speed = light.Speed;
    lighting.direction = light.Fx;
    lighting.multiColour = light.MultiColor;
    lighting.red = light.Red;
    lighting.green = light.Green;
    lighting.blue = light.Blue;
    ticks = 0;
}

bool HeadsetLightEngine::Renders() const {
    return lighting.mode <= 8 && lighting.mode != 5;
}

int HeadsetLightEngine::Period(int speed) {
    static constexpr std::array<int, 5> kPeriods = {8, 6, 4, 2, 1};
    return kPeriods[static_cast<size_t>(std::clamp(speed, 0, 4))];
}

bool HeadsetLightEngine::Tick(uint32_t nowMs, std::span<LightValue> frame) {
    if (!Renders() || ++ticks < Period(lighting.speed)) {
        return false;
    }
    ticks = 0;
    switch (lighting.mode) {
        case 0:
            HeadsetWave(frame);
            break;
        case 1:
            FrameSpectrum(frame, lighting, state);
            break;
        case 2:
            FrameBreathingColours(frame, lighting, state);
            break;
        case 3:
            FrameStatic(frame, lighting);
            break;
        case 4:
            FrameBlinkColours(frame, lighting, state, nowMs);
            break;
        default:  // 6 and 7 fade to dark, 8 is off
            FrameOff(frame);
            break;
    }
    return true;
}

void HeadsetLightEngine::HeadsetWave(std::span<LightValue> frame) {
    using namespace LightTables;
    const uint8_t level = BrightnessLevel(lighting.brightness);
    if (lighting.multiColour != 0) {
        state.phase = StepPhase(lighting.direction, kWaveHueRange, state.phase, 1);
        for (size_t i = 0; i < frame.size(); ++i) {
            const Rgb& colour =
                kColourWheel[(state.phase + 1 + kWaveHueOffset * i) % kWaveHueRange];
            frame[i] = {colour.red, colour.green, colour.blue, level};
        }
        return;
    }
    state.phase = StepPhase(lighting.direction, kWaveCurveRange, state.phase, kWaveCurveStep);
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint8_t curve = kWaveCurve[(state.phase + kWaveCurveOffset * i) % kWaveCurveRange];
        frame[i] = {lighting.red, lighting.green, lighting.blue,
                    static_cast<uint8_t>(level * curve / 256)};
    }
}
