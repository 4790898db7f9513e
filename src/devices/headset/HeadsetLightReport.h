#pragma once
// The headset's software-rendered lights go out as twelve 17-byte HID output reports per
// frame: for red, then green, then blue, side 0x22 positions 0-6 and 7-12, then side 0x44 the
// same. Each value is the colour scaled by the position's brightness, capped at 247.

#include <array>
#include <cstdint>
#include <span>

#include "lighting/LightingTypes.h"

namespace HeadsetLightReport {

constexpr size_t kSize = 17;
constexpr size_t kReportsPerFrame = 12;
constexpr int kLightCount = 13;
constexpr uint8_t kReportId = 0xFF;
constexpr uint8_t kLeftSide = 0x22;
constexpr uint8_t kRightSide = 0x44;
constexpr uint8_t kMaxValue = 247;
constexpr size_t kFirstHalf = 7;  // positions 0-6, then 7-12

constexpr size_t kSide = 1;
constexpr size_t kColourCode = 2;
constexpr size_t kValues = 4;

using Report = std::array<uint8_t, kSize>;
using Frame = std::array<Report, kReportsPerFrame>;

// colour × brightness / 256, capped.
uint8_t Scaled(uint8_t colour, uint8_t brightness);

// The twelve reports of one frame; positions beyond `lights` are dark.
Frame Build(std::span<const LightValue> lights);

}  // namespace HeadsetLightReport
