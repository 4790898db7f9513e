#include "profiles/ProfileRecords.h"

KeyFunctionBytes KeyFunctionFromInteger(std::int64_t value) {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

std::int64_t KeyFunctionToInteger(const KeyFunctionBytes& function) {
    return function[0] * 65536 + function[1] * 256 + function[2];
}
