#include "devices/keyboard/KeyboardEvents.h"

KeyboardEvent DecodeKeyboardEvent(uint16_t value) {
    KeyboardEvent event;
    event.value = value;
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto low = static_cast<uint8_t>(value & 0xFF);
    switch (value) {
        case 0x0401:
            event.kind = KeyboardEventKind::SettingsChanged;
            return event;
        case 0x0402:
            event.kind = KeyboardEventKind::ProfileChanged;
            return event;
        case 0x0404:
            event.kind = KeyboardEventKind::Counted;
            return event;
        default:
            break;
    }
    switch (high) {
        case 0x05:
            event.kind = KeyboardEventKind::KeyPressed;
            event.keyCode = low;
            break;
        case 0x06:
            event.kind = KeyboardEventKind::KeyReleased;
            event.keyCode = low;
            break;
        case 0x10:
            event.kind = KeyboardEventKind::ActiveProfile;
            event.profile = low & 0x0F;
            break;
        case 0x11:
            event.kind = KeyboardEventKind::ProfileSetting;
            event.profile = low & 0x0F;
            event.setting = low >> 4;
            break;
        default:
            break;
    }
    return event;
}
