#pragma once
// The two user-made lighting sources played on the light thread: a user light effect's steps
// (mode 28) and the profile's per-position records that override single lights after every
// pass. Both take their input from profile files, so every value is bounded before use.

#include <cstdint>
#include <span>
#include <vector>

#include "lighting/LightingTypes.h"

// One step of a user light effect as the player needs it.
struct LightEffectStep {
    uint8_t type = 0;  // LEDREGMode
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t direction = 0;
    uint8_t multiColour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    int32_t timeMs = 0;
};

// One per-position record of the profile's light list.
struct LightRecord {
    uint8_t type = 0;  // LEDREGMode
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t multiColour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool present = false;
};

// Plays the steps of a user light effect, each for its own time.
class EffectListPlayer {
public:
    // Takes over the steps and restarts the player.
    void SetSteps(std::vector<LightEffectStep> steps);
    size_t CurrentStep() const { return index_; }

    // One pass: draws the current step into every position of the frame. deviceSpeed is the
    // device's own speed level, which paces the blink step.
    void Play(std::span<LightValue> frame, uint32_t nowMs, int deviceSpeed);

private:
    std::vector<LightEffectStep> steps_;
    size_t index_ = 0;
    uint8_t passCounter_ = 0;
    uint8_t phase_ = 0;
    bool started_ = false;
    uint32_t stepStartMs_ = 0;
    bool blinkOn_ = false;
    uint32_t lastToggleMs_ = 0;
    uint8_t blinkColourIndex_ = 0;
};

// The per-position records and their running phases, hues, counters and blink states.
class LightRecordSet {
public:
    // Takes over the records (record k belongs to light position k) and restarts their state.
    void SetRecords(std::vector<LightRecord> records, uint32_t nowMs);

    // Overrides the positions the records animate, after a pass of the light thread.
    void Apply(std::span<LightValue> frame, uint32_t nowMs);

private:
    struct Running {
        uint8_t phase = 0;
        uint8_t hue = 0;
        uint8_t counter = 0;
        bool blinkOn = false;
        uint32_t lastFlipMs = 0;
        uint32_t blinkPeriodMs = 0;
    };
    std::vector<LightRecord> records_;
    std::vector<Running> running_;
};
