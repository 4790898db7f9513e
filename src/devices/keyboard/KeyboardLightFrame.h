#pragma once
// The keyboard's wire form of a lighting frame: 3 bytes (red, green, blue) at 3 × the light
// index of every key position that has one, each colour scaled by its brightness.

#include <array>
#include <cstdint>
#include <span>

#include "devices/keyboard/KeyboardLayout.h"
#include "lighting/LightingTypes.h"

using KeyboardFrameBytes = std::array<uint8_t, KeyboardLayout::kFrameBytes>;

// Whether the brightness scales the colours (live frames) or the colours go as they are (the
// stored custom-colour page).
enum class FrameScaling { ByBrightness, ColoursOnly };

// `ledOfPosition`: light index per key position; 255 (or any index outside the frame) is none.
KeyboardFrameBytes BuildFrameBytes(std::span<const LightValue> frame,
                                   std::span<const uint8_t> ledOfPosition,
                                   FrameScaling scaling = FrameScaling::ByBrightness);
