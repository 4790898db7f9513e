#include "lighting/ColourComponentText.h"

ColourComponent ColourComponentOf(const std::string& text) {
    constexpr unsigned kMax = 255;
    unsigned value = 0;
    bool number = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            number = false;
            break;
        }
        value = value > kMax ? value : value * 10 + static_cast<unsigned>(c - '0');
    }
    if (!number) {
        value = 0;
    }
    const auto component = static_cast<uint8_t>(value > kMax ? kMax : value);
    return {component, std::to_string(component)};
}
