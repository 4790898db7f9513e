#include "macros/HookEvent.h"

#include <chrono>

uint32_t MacroTickMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::optional<ScanCode> ScanCodeOfLinuxKey(int keyCode) {
    // Linux numbers the keys of the PC keyboard by their set-1 make codes up to F12 (88); the
    // keys behind the 0xE0 prefix and the national keys got numbers of their own.
    struct Mapping {
        int keyCode;
        ScanCode scan;
    };
    static constexpr Mapping kOwnNumbers[] = {
        {69, {0x45, true}},    // Num Lock: reported as extended, Pause takes the plain code
        {89, {0x73, false}},   // RO
        {92, {0x79, false}},   // Henkan
        {93, {0x70, false}},   // Katakana/Hiragana
        {94, {0x7B, false}},   // Muhenkan
        {96, {0x1C, true}},    // keypad Enter
        {97, {0x1D, true}},    // right Ctrl
        {98, {0x35, true}},    // keypad /
        {99, {0x37, true}},    // Print Screen
        {100, {0x38, true}},   // right Alt
        {102, {0x47, true}},   // Home
        {103, {0x48, true}},   // Up
        {104, {0x49, true}},   // Page Up
        {105, {0x4B, true}},   // Left
        {106, {0x4D, true}},   // Right
        {107, {0x4F, true}},   // End
        {108, {0x50, true}},   // Down
        {109, {0x51, true}},   // Page Down
        {110, {0x52, true}},   // Insert
        {111, {0x53, true}},   // Delete
        {119, {0x45, false}},  // Pause
        {121, {0x7E, false}},  // keypad comma
        {122, {0x72, false}},  // Hangeul
        {123, {0x71, false}},  // Hanja
        {124, {0x7D, false}},  // Yen
        {125, {0x5B, true}},   // left Windows
        {126, {0x5C, true}},   // right Windows
        {127, {0x5D, true}},   // Menu
    };
    for (const Mapping& mapping : kOwnNumbers) {
        if (mapping.keyCode == keyCode) {
            return mapping.scan;
        }
    }
    if (keyCode >= 1 && keyCode <= 88 && keyCode != 84 && keyCode != 85) {
        return ScanCode{static_cast<uint8_t>(keyCode), false};
    }
    return std::nullopt;
}
