#pragma once
// What the mouse's and the pad's pictures show of their lighting: each light in the chosen
// colour (a colour wheel across the lights with multi-colour) at the chosen brightness. The
// products animate their effects themselves; the picture shows the setting, not the motion.

#include <cstddef>
#include <vector>

#include "lighting/LightingTypes.h"

std::vector<LightValue> StillLightPreview(const LightingState& state, std::size_t lights);
