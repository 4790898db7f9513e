#pragma once
// A page control that shows the colour of one light position; the device object paints its
// light controls through it without knowing their class.

#include "lighting/LightingTypes.h"

class ILightIndicator {
public:
    virtual ~ILightIndicator() = default;
    virtual void SetLightValue(const LightValue& value) = 0;
    virtual LightValue GetLightValue() const = 0;
};
