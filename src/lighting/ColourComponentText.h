#pragma once
// A red, green or blue edit's text as the component it stands for: decimal, empty as 0, above
// 255 as 255. Anything else that is not a plain number (a minus sign, letters, overflowing
// digits) also counts as 0, so "-5" never wraps round to 251.

#include <cstdint>
#include <string>

struct ColourComponent {
    uint8_t value = 0;
    std::string text;  // what the edit shows afterwards
};

ColourComponent ColourComponentOf(const std::string& text);
