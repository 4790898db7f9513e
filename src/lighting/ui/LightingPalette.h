#pragma once
// The colour palette window opened from a lighting control's colour swatch: modal, it starts on
// the lighting's colour and gives the lighting with the confirmed colour (and the seven-colour
// choice), or nothing when the user closed it.

#include <filesystem>
#include <optional>

#include "lighting/LightingTypes.h"

class QWidget;

std::optional<LightingState> ChooseLightingColour(QWidget* parent, int dpi, LightingState state,
                                                  const std::filesystem::path& defaultFolder);
