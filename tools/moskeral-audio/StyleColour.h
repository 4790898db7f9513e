#pragma once
// The six colour levels the companion answers a music style with: the style's red, green and
// blue levels (0-9) scaled by how loud the music is now, so the keyboard's host colour follows
// the music in the style's colour; the last three values are reserved and 0.

#include <array>
#include <cstdint>
#include <span>

#include "SpectrumLayout.h"

using StyleLevels = std::array<int32_t, 3>;

// The style from a kind-4 payload; levels outside 0-9 are bounded to it.
StyleLevels StyleFromPayload(std::span<const uint8_t> payload);
std::array<int32_t, 6> ColourLevels(const SpectrumRecord& record, const StyleLevels& style);
