#pragma once
// One keyboard or mouse event as a capture source reports it to the recorder: the window
// message of its kind, the PC scan code of a key, and the pointer position and extra-button
// number of a mouse event, stamped with the capture time.

#include <cstdint>
#include <optional>

enum HookMessage : int {
    kHookKeyDown = 256,
    kHookKeyUp = 257,
    kHookSysKeyDown = 260,
    kHookSysKeyUp = 261,
    kHookMouseMove = 512,
    kHookLeftDown = 513,
    kHookLeftUp = 514,
    kHookRightDown = 516,
    kHookRightUp = 517,
    kHookMiddleDown = 519,
    kHookMiddleUp = 520,
    kHookWheel = 522,
    kHookExtraDown = 523,
    kHookExtraUp = 524,
    kHookHorizontalWheel = 526,
};

// Extra-button numbers of kHookExtraDown / kHookExtraUp.
inline constexpr int kExtraButtonBack = 1;
inline constexpr int kExtraButtonForward = 2;

struct HookEvent {
    int message = 0;
    uint8_t scanCode = 0;   // keys: PC set-1 make code
    bool extended = false;  // keys: sent with the 0xE0 prefix
    int32_t x = 0;          // mouse: pointer position on the screen, when the source knows it
    int32_t y = 0;
    int extraButton = 0;  // kHookExtraDown / kHookExtraUp: kExtraButtonBack or kExtraButtonForward
    int wheelDelta = 0;   // wheel: notches, positive away from the user or to the right
    uint32_t timeMs = 0;  // capture time on the recorder's clock (MacroTickMs)

    static HookEvent Key(bool down, uint8_t scanCode, bool extended, uint32_t timeMs) {
        HookEvent event;
        event.message = down ? kHookKeyDown : kHookKeyUp;
        event.scanCode = scanCode;
        event.extended = extended;
        event.timeMs = timeMs;
        return event;
    }
    static HookEvent Mouse(int message, int32_t x, int32_t y, uint32_t timeMs) {
        HookEvent event;
        event.message = message;
        event.x = x;
        event.y = y;
        event.timeMs = timeMs;
        return event;
    }
    bool IsKey() const { return message >= kHookKeyDown && message <= kHookSysKeyUp; }
    bool IsKeyDown() const { return message == kHookKeyDown || message == kHookSysKeyDown; }
};

// Milliseconds of the monotonic clock, wrapping like a tick count.
uint32_t MacroTickMs();

struct ScanCode {
    uint8_t code = 0;
    bool extended = false;
};

// The PC scan code of a Linux input key code (X11 key codes are these plus 8); nothing for keys
// the keyboard tables do not know.
std::optional<ScanCode> ScanCodeOfLinuxKey(int keyCode);
