#pragma once
// A page control that shows a device's battery report; the device object hands it the report
// without knowing the control's class.

#include <cstddef>
#include <cstdint>

class IPowerIndicator {
public:
    virtual ~IPowerIndicator() = default;
    // Report bytes as the device family reads them (level, power state, wireless flag, ...).
    virtual void ShowPowerReport(const std::uint8_t* bytes, std::size_t length) = 0;
};
