#pragma once
// The mouse's DPI scale: slider steps (what the device stores) against resolutions (what the user
// reads and types), taken from the device information block.

#include <cstdint>
#include <span>
#include <string_view>

struct MouseDpiRange {
    // The sensor whose scale turns coarse above slider step 48.
    static constexpr uint16_t kCoarseSensor = 0x3325;
    static constexpr int kCoarseFromSlider = 48;
    static constexpr int kCoarseStep = 200;

    uint16_t sensorCode = 0;
    uint8_t step = 0;        // resolution per slider step
    uint16_t sliderMax = 0;  // number of steps
    uint16_t minimum = 0;    // resolution at step 0

    // Offsets 9-15 of the 34-byte device information block.
    static MouseDpiRange FromDeviceInfo(std::span<const uint8_t, 34> info);

    bool Coarse() const { return sensorCode == kCoarseSensor; }
};

// The resolution a slider step stands for.
int SliderToResolution(const MouseDpiRange& range, int slider);

// The slider step for a typed resolution: empty or non-numeric text counts as 0, a value below
// the minimum as the minimum, and the result stays within 0 … slider maximum. A step of 0 gives
// step 0 (the device told no scale).
int ResolutionToSlider(const MouseDpiRange& range, std::string_view text);
