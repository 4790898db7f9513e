#include "lighting/SyncLighting.h"

#include "lighting/LightingTables.h"

using namespace LightTables;

namespace {

constexpr int kBreathSteps = 128;
constexpr int kBreathColourStep = 16;
constexpr int kBlinkColourStep = 14;
constexpr uint32_t kBlinkUnitMs = 200;
constexpr std::array<int, 5> kThresholds{8, 6, 4, 2, 1};

struct KindEffects {
    int deviceKind;
    std::array<uint8_t, 5> effects;  // breathing, static, blink, colour cycle, off
};
constexpr std::array<KindEffects, 4> kSyncEffects{{
    {1, {5, 6, 23, 4, 20}},
    {2, {2, 3, 4, 1, 10}},
    {3, {2, 3, 4, 1, 8}},
    {7, {2, 3, 4, 1, 8}},
}};

const KindEffects* EffectsOf(int deviceKind) {
    // The receiver kinds are the same products.
    const int kind = deviceKind == 9 ? 1 : deviceKind == 6 ? 2 : deviceKind;
    for (const KindEffects& row : kSyncEffects) {
        if (row.deviceKind == kind) {
            return &row;
        }
    }
    return nullptr;
}

LightValue Colour(const Rgb& rgb, uint8_t brightness) {
    return {rgb.red, rgb.green, rgb.blue, brightness};
}

}  // namespace

std::optional<SyncEffect> SyncEffectOf(int deviceKind, int effect) {
    if (const KindEffects* row = EffectsOf(deviceKind)) {
        for (std::size_t i = 0; i < row->effects.size(); ++i) {
            if (row->effects[i] == effect) {
                return static_cast<SyncEffect>(i);
            }
        }
    }
    return std::nullopt;
}

std::optional<uint8_t> EffectOfSync(int deviceKind, SyncEffect effect) {
    if (const KindEffects* row = EffectsOf(deviceKind)) {
        return row->effects[static_cast<std::size_t>(effect)];
    }
    return std::nullopt;
}

int SyncLightingEngine::StepThreshold(int speed) {
    return kThresholds[static_cast<std::size_t>(BoundedLevel(speed))];
}

void SyncLightingEngine::SetSettings(const SyncLightSettings& newSettings) {
    settings = newSettings;
}

std::optional<LightValue> SyncLightingEngine::Pass(uint32_t nowMs) {
    if (!started) {
        started = true;
        lastTick = nowMs;
        steps = 0;
    }
    if (nowMs - lastTick > 1) {
        lastTick = nowMs;
        ++steps;
    }
    if (steps < StepThreshold(settings.speed)) {
        return std::nullopt;
    }
    steps = 0;
    return Frame(nowMs);
}

LightValue SyncLightingEngine::Frame(uint32_t nowMs) {
    const uint8_t brightness = BrightnessLevel(settings.brightness);
    const Rgb own{settings.red, settings.green, settings.blue};
    switch (settings.effect) {
        case SyncEffect::Breathing: {
            breathPhase =
                (breathPhase + (settings.direction != 0 ? 1 : kBreathSteps - 1)) % kBreathSteps;
            if (settings.colourCycle != 0 && breathPhase <= 1) {
                breathColour = (breathColour + kBreathColourStep) % kWheelSize;
            }
            const Rgb colour = settings.colourCycle != 0
                                   ? kColourWheel[static_cast<std::size_t>(breathColour)]
                                   : own;
            return Colour(colour, static_cast<uint8_t>(
                                      brightness *
                                      kBreathCurve[static_cast<std::size_t>(breathPhase)] / 256));
        }
        case SyncEffect::Static:
            return Colour(own, brightness);
        case SyncEffect::Blink: {
            if (nowMs - lastToggle >=
                static_cast<uint32_t>(StepThreshold(settings.speed)) * kBlinkUnitMs) {
                blinkOn = !blinkOn;
                lastToggle = nowMs;
                blinkColour += kBlinkColourStep;
                if (blinkColour >= kWheelSize) {
                    blinkColour = 0;
                }
            }
            if (!blinkOn) {
                return {};
            }
            return Colour(settings.colourCycle != 0
                              ? kColourWheel[static_cast<std::size_t>(blinkColour)]
                              : own,
                          brightness);
        }
        case SyncEffect::ColourCycle:
            cycleIndex = (cycleIndex + 1) % kWheelSize;
            return Colour(kColourWheel[static_cast<std::size_t>(cycleIndex)], brightness);
        case SyncEffect::Off:
            break;
    }
    return {};
}
