#pragma once
// Where the mouse's eleven buttons sit in its key table: each button is found by the key code it
// carries from the factory.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "keys/KeyFunction.h"

class MouseButtonMap {
public:
    static constexpr size_t kButtonCount = 11;
    static constexpr uint8_t kNoPosition = 0xAA;
    // Bytes of one entry in the mouse's key table.
    static constexpr size_t kCodeBytes = 3;

    struct Button {
        KeyFunction factoryCode;
        const char* name;  // language text identifier
    };
    static const std::array<Button, kButtonCount>& Buttons();

    // Every button unplaced.
    MouseButtonMap();
    // Looks each button's factory code up among the first `keyPositions` 3-byte entries.
    MouseButtonMap(std::span<const uint8_t> keyTable, size_t keyPositions);

    // The key-table position of the button; nullopt for an unknown or unplaced button.
    std::optional<uint8_t> PositionOf(size_t button) const;
    // The button at a key-table position; nullopt when none sits there.
    std::optional<size_t> ButtonAt(uint8_t position) const;

private:
    std::array<uint8_t, kButtonCount> positions;
};
