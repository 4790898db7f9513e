#pragma once
// The keyboard's lighting state and the profile's lighting record, converted both ways; the
// fields the record has no room for are kept from the state or record given.

#include "lighting/LightingTypes.h"
#include "profiles/ProfileRecords.h"

LightingState FromLightInfo(const LightInfo& info, LightingState state);
LightInfo ToLightInfo(const LightingState& state, LightInfo info);
