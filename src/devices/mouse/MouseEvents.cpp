#include "devices/mouse/MouseEvents.h"

namespace {

constexpr uint16_t kSettingsChanged = 0x0401;
constexpr uint16_t kProfileChanged = 0x0402;
constexpr uint16_t kRestartEffect = 0x0403;
constexpr uint8_t kSlotEvent = 0x10;
constexpr uint8_t kSlotAndStageEvent = 0x11;
constexpr uint16_t kFirstSlotEvent = 0x1001;  // "any higher value" than 0x1000

}  // namespace

MouseEvent DecodeMouseEvent(uint16_t value, bool viaReceiver) {
    MouseEvent event;
    if (value == kSettingsChanged || value == kProfileChanged) {
        event.kind = MouseEventKind::ReadSettingsAgain;
        return event;
    }
    if (value == kRestartEffect && !viaReceiver) {
        event.kind = MouseEventKind::RestartEffect;
        return event;
    }
    const auto high = static_cast<uint8_t>(value >> 8);
    if (value < kFirstSlotEvent || (high != kSlotEvent && high != kSlotAndStageEvent)) {
        return event;
    }
    event.slot = static_cast<uint8_t>(value & 0x0F);
    if (high == kSlotAndStageEvent) {
        event.kind = MouseEventKind::ActiveSlotAndStage;
        event.stage = static_cast<uint8_t>((value >> 4) & 0x0F);
    } else {
        event.kind = MouseEventKind::ActiveSlot;
    }
    return event;
}

MouseEvent DecodeMousePadEvent(uint16_t value) {
    MouseEvent event;
    if (value == kSettingsChanged) {
        event.kind = MouseEventKind::ReadSettingsAgain;
    }
    return event;
}
