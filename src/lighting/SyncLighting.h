#pragma once
// Synchronised lighting ("deng_same_mode"): one effect given to every connected device and
// animated for all of them by one thread. This is the effect maths and the effect numbers per
// device kind; the window's thread calls Pass and writes the frame to the devices.
//
// Speed levels above 4 step like level 4: their threshold of 0 would step on every 1 ms pass of
// the thread, a strobe rather than an effect.

#include <array>
#include <cstdint>
#include <optional>

#include "lighting/LightingTypes.h"

enum class SyncEffect : uint8_t { Breathing, Static, Blink, ColourCycle, Off };

struct SyncLightSettings {
    SyncEffect effect = SyncEffect::Static;
    uint8_t brightness = 0;  // level 0-4
    uint8_t speed = 0;       // level; above 4 taken as 4
    uint8_t direction = 0;   // 0 falling, else rising
    uint8_t colourCycle = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The synchronised effect a device kind's effect number stands for, and back; nullopt for an
// effect or kind without one.
std::optional<SyncEffect> SyncEffectOf(int deviceKind, int effect);
std::optional<uint8_t> EffectOfSync(int deviceKind, SyncEffect effect);

class SyncLightingEngine {
public:
    // Tick steps between frames for a speed level (8, 6, 4, 2, 1).
    static int StepThreshold(int speed);

    void SetSettings(const SyncLightSettings& settings);
    // One pass of the thread at `nowMs`: the new frame when a step was due, else nullopt.
    std::optional<LightValue> Pass(uint32_t nowMs);

private:
    LightValue Frame(uint32_t nowMs);

    SyncLightSettings settings;
    bool started = false;
    uint32_t lastTick = 0;
    int steps = 0;
    int breathPhase = 0;
    int breathColour = 0;
    bool blinkOn = false;
    int blinkColour = 0;
    uint32_t lastToggle = 0;
    int cycleIndex = 0;
};
