#pragma once
// The parts of `moskeralctl lighting` beyond get|set: per-key colours, the colour palette's
// favourites and the list of effects. Each returns the exit status.

#include <optional>
#include <string>

#include "CtlCommand.h"
#include "lighting/BuiltInEffectList.h"

int LightingKeys(CtlContext& context);
int LightingPalette(CtlContext& context);
int LightingModes(CtlContext& context);

// "RRGGBB" (hexadecimal, either case) as a 24-bit colour.
std::optional<uint32_t> ParseRgb(const std::string& text);
// The name the window shows for an effect (its language key's English text), or empty.
std::string ModeDisplayName(const BuiltInEffectList& modes, int mode);
