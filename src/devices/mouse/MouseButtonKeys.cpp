#include "devices/mouse/MouseButtonKeys.h"

#include <algorithm>

#include "devices/mouse/MouseController.h"

namespace {

constexpr uint8_t kPrimaryButtonBit = 0x01;

}  // namespace

bool IsPrimaryClick(KeyFunction function) {
    return function.f2 == kFunctionMouseButton && (function.f1 & kPrimaryButtonBit) != 0;
}

MouseButtonChange SetMouseButton(std::vector<KeyListEntry>& buttons, size_t button,
                                 KeyFunction function) {
    const auto entry =
        std::find_if(buttons.begin(), buttons.end(),
                     [button](const KeyListEntry& e) { return e.keyIndex == button; });
    if (entry == buttons.end()) {
        return MouseButtonChange::kUnknownButton;
    }
    if (IsPrimaryClick(entry->assignment) && !IsPrimaryClick(function)) {
        const auto others = std::count_if(
            buttons.begin(), buttons.end(),
            [&](const KeyListEntry& e) { return &e != &*entry && IsPrimaryClick(e.assignment); });
        if (others == 0) {
            return MouseButtonChange::kLastPrimaryClick;
        }
    }
    entry->assignment = function;
    return MouseButtonChange::kDone;
}

std::vector<KeyListEntry> MouseButtonsOnDevice(const MouseController& controller) {
    std::vector<KeyListEntry> buttons;
    const auto& table = controller.KeyTable();
    for (size_t button = 0; button < MouseButtonMap::kButtonCount; ++button) {
        KeyListEntry entry;
        entry.keyIndex = static_cast<uint16_t>(button);
        entry.defaultKeyIndex = entry.keyIndex;
        entry.defaultAssignment = MouseButtonMap::Buttons()[button].factoryCode;
        entry.assignment = entry.defaultAssignment;
        if (const auto position = controller.Buttons().PositionOf(button)) {
            const size_t at = size_t{*position} * MouseButtonMap::kCodeBytes;
            entry.assignment = {table[at], table[at + 1], table[at + 2]};
        }
        buttons.push_back(entry);
    }
    return buttons;
}
