#include "devices/mouse/MouseButtonMap.h"

#include <algorithm>

const std::array<MouseButtonMap::Button, MouseButtonMap::kButtonCount>& MouseButtonMap::Buttons() {
    static const std::array<Button, kButtonCount> buttons = {{
        {{0x10, 0x01, 0x00}, "mouse_key_left"},
        {{0x10, 0x02, 0x00}, "mouse_key_right"},
        {{0x10, 0x04, 0x00}, "mouse_key_middle"},
        {{0x10, 0x10, 0x00}, "mouse_key_forward"},
        {{0x10, 0x08, 0x00}, "mouse_key_back"},
        {{0x13, 0x01, 0x00}, "mouse_key_DPI_add"},
        {{0x13, 0x02, 0x00}, "mouse_key_DPI_sub"},
        {{0x13, 0x03, 0x00}, "mouse_key_DPI_loop"},
        {{0xA0, 0x1B, 0x00}, "keyboard_key_GM"},
        {{0x16, 0x90, 0x01}, "mouse_key_M8_key"},
        {{0x14, 0x78, 0x02}, "mouse_key_fire_key"},
    }};
    return buttons;
}

MouseButtonMap::MouseButtonMap() {
    positions.fill(kNoPosition);
}

MouseButtonMap::MouseButtonMap(std::span<const uint8_t> keyTable, size_t keyPositions)
    : MouseButtonMap() {
    // Positions are one byte on the wire; kNoPosition itself never names a position.
    const size_t searched =
        std::min({keyPositions, keyTable.size() / kCodeBytes, static_cast<size_t>(kNoPosition)});
    for (size_t button = 0; button < kButtonCount; ++button) {
        const KeyFunction code = Buttons()[button].factoryCode;
        for (size_t position = 0; position < searched; ++position) {
            const auto entry = keyTable.subspan(position * kCodeBytes, kCodeBytes);
            if (entry[0] == code.f2 && entry[1] == code.f1 && entry[2] == code.f0) {
                positions[button] = static_cast<uint8_t>(position);
                break;
            }
        }
    }
}

std::optional<uint8_t> MouseButtonMap::PositionOf(size_t button) const {
    if (button >= kButtonCount || positions[button] == kNoPosition) {
        return std::nullopt;
    }
    return positions[button];
}

std::optional<size_t> MouseButtonMap::ButtonAt(uint8_t position) const {
    if (position == kNoPosition) {
        return std::nullopt;
    }
    for (size_t button = 0; button < kButtonCount; ++button) {
        if (positions[button] == position) {
            return button;
        }
    }
    return std::nullopt;
}
