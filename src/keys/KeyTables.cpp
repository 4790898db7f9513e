#include "keys/KeyTables.h"

#include <algorithm>
#include <array>

namespace {

constexpr KeyFunction Key(uint8_t usage) {
    return {kFunctionKeyboard, 0, usage};
}
constexpr KeyFunction Modifier(uint8_t bit) {
    return {kFunctionKeyboard, bit, 0};
}
constexpr KeyFunction Consumer(uint16_t usage) {
    return {kFunctionConsumer, static_cast<uint8_t>(usage & 0xFF),
            static_cast<uint8_t>(usage >> 8)};
}

// Virtual-key codes of this system with no Windows counterpart.
constexpr uint16_t kVkKeypadEnter = 0x0101;
constexpr uint16_t kVkPower = 0x0103;
constexpr uint16_t kVkSleep = 0x0104;
constexpr uint16_t kVkWakeup = 0x0105;

constexpr std::array<KeyTableRow, kKeyTableSize> kKeyTable = {{
    // 0-7: modifiers, f1 = their modifier bit
    {0xA2, Modifier(0x01)},
    {0xA0, Modifier(0x02)},
    {0xA4, Modifier(0x04)},
    {0x5B, Modifier(0x08)},
    {0xA3, Modifier(0x10)},
    {0xA1, Modifier(0x20)},
    {0xA5, Modifier(0x40)},
    {0x5C, Modifier(0x80)},
    // 8-33: A-Z
    {'A', Key(0x04)},
    {'B', Key(0x05)},
    {'C', Key(0x06)},
    {'D', Key(0x07)},
    {'E', Key(0x08)},
    {'F', Key(0x09)},
    {'G', Key(0x0A)},
    {'H', Key(0x0B)},
    {'I', Key(0x0C)},
    {'J', Key(0x0D)},
    {'K', Key(0x0E)},
    {'L', Key(0x0F)},
    {'M', Key(0x10)},
    {'N', Key(0x11)},
    {'O', Key(0x12)},
    {'P', Key(0x13)},
    {'Q', Key(0x14)},
    {'R', Key(0x15)},
    {'S', Key(0x16)},
    {'T', Key(0x17)},
    {'U', Key(0x18)},
    {'V', Key(0x19)},
    {'W', Key(0x1A)},
    {'X', Key(0x1B)},
    {'Y', Key(0x1C)},
    {'Z', Key(0x1D)},
    // 34-43: 1-9, 0
    {'1', Key(0x1E)},
    {'2', Key(0x1F)},
    {'3', Key(0x20)},
    {'4', Key(0x21)},
    {'5', Key(0x22)},
    {'6', Key(0x23)},
    {'7', Key(0x24)},
    {'8', Key(0x25)},
    {'9', Key(0x26)},
    {'0', Key(0x27)},
    // 44-48: Enter, Esc, BackSpace, Tab, Space
    {0x0D, Key(0x28)},
    {0x1B, Key(0x29)},
    {0x08, Key(0x2A)},
    {0x09, Key(0x2B)},
    {0x20, Key(0x2C)},
    // 49-59: - = [ ] \ ; ' ` , . /
    {0xBD, Key(0x2D)},
    {0xBB, Key(0x2E)},
    {0xDB, Key(0x2F)},
    {0xDD, Key(0x30)},
    {0xDC, Key(0x31)},
    {0xBA, Key(0x33)},
    {0xDE, Key(0x34)},
    {0xC0, Key(0x35)},
    {0xBC, Key(0x36)},
    {0xBE, Key(0x37)},
    {0xBF, Key(0x38)},
    // 60: Caps Lock
    {0x14, Key(0x39)},
    // 61-72: F1-F12
    {0x70, Key(0x3A)},
    {0x71, Key(0x3B)},
    {0x72, Key(0x3C)},
    {0x73, Key(0x3D)},
    {0x74, Key(0x3E)},
    {0x75, Key(0x3F)},
    {0x76, Key(0x40)},
    {0x77, Key(0x41)},
    {0x78, Key(0x42)},
    {0x79, Key(0x43)},
    {0x7A, Key(0x44)},
    {0x7B, Key(0x45)},
    // 73-85: Print Screen, Scroll Lock, Pause, Insert, Home, Page Up, Delete, End, Page Down,
    // Right, Left, Down, Up
    {0x2C, Key(0x46)},
    {0x91, Key(0x47)},
    {0x13, Key(0x48)},
    {0x2D, Key(0x49)},
    {0x24, Key(0x4A)},
    {0x21, Key(0x4B)},
    {0x2E, Key(0x4C)},
    {0x23, Key(0x4D)},
    {0x22, Key(0x4E)},
    {0x27, Key(0x4F)},
    {0x25, Key(0x50)},
    {0x28, Key(0x51)},
    {0x26, Key(0x52)},
    // 86-91: Num Lock, keypad / * - +, keypad Enter
    {0x90, Key(0x53)},
    {0x6F, Key(0x54)},
    {0x6A, Key(0x55)},
    {0x6D, Key(0x56)},
    {0x6B, Key(0x57)},
    {kVkKeypadEnter, Key(0x58)},
    // 92-102: keypad 1-9, 0, decimal
    {0x61, Key(0x59)},
    {0x62, Key(0x5A)},
    {0x63, Key(0x5B)},
    {0x64, Key(0x5C)},
    {0x65, Key(0x5D)},
    {0x66, Key(0x5E)},
    {0x67, Key(0x5F)},
    {0x68, Key(0x60)},
    {0x69, Key(0x61)},
    {0x60, Key(0x62)},
    {0x6E, Key(0x63)},
    // 103: App
    {0x5D, Key(0x65)},
    // 104-113: international keys K45, K56, K14, K107, K131, K132, K133, K150, K151, K42
    {0xE2, Key(0x64)},
    {0xC1, Key(0x87)},
    {0xFF, Key(0x89)},
    {0xC2, Key(0x85)},
    {0xEB, Key(0x8B)},
    {0xFF, Key(0x8A)},
    {0xFF, Key(0x88)},
    {0xE9, Key(0x91)},
    {0xFF, Key(0x90)},
    {0xBF, Key(0x32)},
    // 114-131: consumer keys
    {0xB7, Consumer(0x0192)},
    {0xAC, Consumer(0x0223)},
    {0xB3, Consumer(0x00CD)},
    {0xAA, Consumer(0x0221)},
    {0xB4, Consumer(0x018A)},
    {0xAF, Consumer(0x00E9)},
    {0xAD, Consumer(0x00E2)},
    {0xB2, Consumer(0x00B7)},
    {0xAE, Consumer(0x00EA)},
    {0xAB, Consumer(0x022A)},
    {0xA7, Consumer(0x0225)},
    {0xA6, Consumer(0x0224)},
    {0xB1, Consumer(0x00B6)},
    {0xB0, Consumer(0x00B5)},
    {0xB6, Consumer(0x0194)},
    {0xA8, Consumer(0x0227)},
    {0xA9, Consumer(0x0226)},
    {0xB5, Consumer(0x0183)},
    // 132-134: Power, Sleep, Wakeup
    {kVkPower, {kFunctionSystem, 0x01, 0}},
    {kVkSleep, {kFunctionSystem, 0x02, 0}},
    {kVkWakeup, {kFunctionSystem, 0x04, 0}},
    // 135-139: M1-M5
    {0, {kFunctionFactoryMacro, 0xA2, 1}},
    {0, {kFunctionFactoryMacro, 0xA2, 2}},
    {0, {kFunctionFactoryMacro, 0xA2, 3}},
    {0, {kFunctionFactoryMacro, 0xA2, 4}},
    {0, {kFunctionFactoryMacro, 0xA2, 5}},
    // 140-141: FN, GM
    {0, {kFunctionFactory, 0x01, 0}},
    {0, {kFunctionFactory, 0x1B, 0}},
}};

constexpr std::array<ScanCodeRow, kScanCodeTableSize> kScanCodeTable = [] {
    // Make code and extended flag of KeyTable rows 0-112, in row order.
    constexpr std::array<std::pair<uint8_t, bool>, kScanCodeTableSize> codes = {{
        {0x1D, false},
        {0x2A, false},
        {0x38, false},
        {0x5B, true},
        {0x1D, true},
        {0x36, false},
        {0x38, true},
        {0x5C, true},
        // A-Z
        {0x1E, false},
        {0x30, false},
        {0x2E, false},
        {0x20, false},
        {0x12, false},
        {0x21, false},
        {0x22, false},
        {0x23, false},
        {0x17, false},
        {0x24, false},
        {0x25, false},
        {0x26, false},
        {0x32, false},
        {0x31, false},
        {0x18, false},
        {0x19, false},
        {0x10, false},
        {0x13, false},
        {0x1F, false},
        {0x14, false},
        {0x16, false},
        {0x2F, false},
        {0x11, false},
        {0x2D, false},
        {0x15, false},
        {0x2C, false},
        // 1-9, 0
        {0x02, false},
        {0x03, false},
        {0x04, false},
        {0x05, false},
        {0x06, false},
        {0x07, false},
        {0x08, false},
        {0x09, false},
        {0x0A, false},
        {0x0B, false},
        // Enter, Esc, BackSpace, Tab, Space
        {0x1C, false},
        {0x01, false},
        {0x0E, false},
        {0x0F, false},
        {0x39, false},
        // - = [ ] \ ; ' ` , . /
        {0x0C, false},
        {0x0D, false},
        {0x1A, false},
        {0x1B, false},
        {0x2B, false},
        {0x27, false},
        {0x28, false},
        {0x29, false},
        {0x33, false},
        {0x34, false},
        {0x35, false},
        // Caps Lock
        {0x3A, false},
        // F1-F12
        {0x3B, false},
        {0x3C, false},
        {0x3D, false},
        {0x3E, false},
        {0x3F, false},
        {0x40, false},
        {0x41, false},
        {0x42, false},
        {0x43, false},
        {0x44, false},
        {0x57, false},
        {0x58, false},
        // Print Screen ... Up
        {0x37, true},
        {0x46, false},
        {0x45, false},
        {0x52, true},
        {0x47, true},
        {0x49, true},
        {0x53, true},
        {0x4F, true},
        {0x51, true},
        {0x4D, true},
        {0x4B, true},
        {0x50, true},
        {0x48, true},
        // Num Lock, keypad / * - +, keypad Enter
        {0x45, true},
        {0x35, true},
        {0x37, false},
        {0x4A, false},
        {0x4E, false},
        {0x1C, true},
        // keypad 1-9, 0, decimal
        {0x4F, false},
        {0x50, false},
        {0x51, false},
        {0x4B, false},
        {0x4C, false},
        {0x4D, false},
        {0x47, false},
        {0x48, false},
        {0x49, false},
        {0x52, false},
        {0x53, false},
        // App
        {0x5D, true},
        // K45, K56, K14, K107, K131, K132, K133, K150, K151
        {0x56, false},
        {0x73, false},
        {0x7D, false},
        {0x7E, false},
        {0x7B, false},
        {0x79, false},
        {0x70, false},
        {0x71, false},
        {0x72, false},
    }};
    std::array<ScanCodeRow, kScanCodeTableSize> table{};
    for (size_t row = 0; row < kScanCodeTableSize; ++row) {
        table[row] = {kKeyTable[row].virtualKey, codes[row].first, codes[row].second};
    }
    return table;
}();

constexpr std::array<MouseEventRow, kMouseEventTableSize> kMouseEventTable = {{
    {0x0201, 0x10, 0x01, 0x81},
    {0x0202, 0x10, 0x01, 0x01},
    {0x0204, 0x10, 0x02, 0x81},
    {0x0205, 0x10, 0x02, 0x01},
    {0x0207, 0x10, 0x04, 0x81},
    {0x0208, 0x10, 0x04, 0x01},
    {0x020B, 0x10, 0x10, 0x81},
    {0x020C, 0x10, 0x10, 0x01},
    {0x020B, 0x10, 0x08, 0x81},
    {0x020C, 0x10, 0x08, 0x01},
    {4, 0x15, 0, 0x84},
    {4, 0x15, 0, 0x04},
    {5, 0x15, 0, 0x85},
    {5, 0x15, 0, 0x05},
    {0x020A, 0x12, 0, 0},
}};

constexpr std::array<std::string_view, kKeyNameTableSize> kKeyNameTable = {
    // 0-10: office shortcuts
    "custem_open",
    "custem_new",
    "custem_undo",
    "custem_save",
    "custem_copy",
    "custem_cut",
    "custem_paste",
    "custem_find",
    "custem_select_all",
    "custem_narrow",
    "custem_magnify",
    // 11-25
    "mouse_key_left",
    "mouse_key_middle",
    "mouse_key_right",
    "mouse_key_forward",
    "mouse_key_back",
    "mouse_key_fire_key",
    "mouse_key_shortcut_key",
    "win_key_text",
    "mouse_key_smart_key",
    "com_key_nothing",
    "mouse_key_DPI_loop",
    "mouse_key_DPI_add",
    "mouse_key_DPI_sub",
    "mouse_key_DPI_shift",
    "show_window",
    // 26-29
    "system_power",
    "system_sleep",
    "system_wake_up",
    "mouse_key_fire_key",
    // 30-47: media and browser
    "media_text",
    "media_play",
    "media_stop",
    "media_prev",
    "media_next",
    "media_vol_sub",
    "media_vol_add",
    "media_mute",
    "web_text",
    "web_refresh",
    "wed_stop",
    "wed_back",
    "wed_forward",
    "wed_favorite",
    "web_search",
    "media_mypc",
    "media_calc",
    "media_mail",
    // 48-59
    "mouse_key_DPI_add",
    "mouse_key_DPI_sub",
    "mouse_key_DPI_loop",
    "mouse_key_up_Swing",
    "mouse_key_down_Swing",
    "mouse_key_left_Swing",
    "mouse_key_right_Swing",
    "mouse_key_left",
    "mouse_key_middle",
    "mouse_key_right",
    "mouse_key_forward",
    "mouse_key_back",
    // 60-201: KeyTable rows
    "keyboard_key_LCtrl",
    "keyboard_key_LShift",
    "keyboard_key_LAlt",
    "keyboard_key_LWin",
    "keyboard_key_RCtrl",
    "keyboard_key_RShift",
    "keyboard_key_RAlt",
    "keyboard_key_RWin",
    "keyboard_key_A",
    "keyboard_key_B",
    "keyboard_key_C",
    "keyboard_key_D",
    "keyboard_key_E",
    "keyboard_key_F",
    "keyboard_key_G",
    "keyboard_key_H",
    "keyboard_key_I",
    "keyboard_key_J",
    "keyboard_key_K",
    "keyboard_key_L",
    "keyboard_key_M",
    "keyboard_key_N",
    "keyboard_key_O",
    "keyboard_key_P",
    "keyboard_key_Q",
    "keyboard_key_R",
    "keyboard_key_S",
    "keyboard_key_T",
    "keyboard_key_U",
    "keyboard_key_V",
    "keyboard_key_W",
    "keyboard_key_X",
    "keyboard_key_Y",
    "keyboard_key_Z",
    "keyboard_key_1",
    "keyboard_key_2",
    "keyboard_key_3",
    "keyboard_key_4",
    "keyboard_key_5",
    "keyboard_key_6",
    "keyboard_key_7",
    "keyboard_key_8",
    "keyboard_key_9",
    "keyboard_key_0",
    "keyboard_key_Enter",
    "keyboard_key_Esc",
    "keyboard_key_BackSpace",
    "keyboard_key_Tab",
    "keyboard_key_Space",
    "keyboard_key_-",
    "keyboard_key_=",
    "keyboard_key_[",
    "keyboard_key_]",
    "keyboard_key_xiegang",
    "keyboard_key_;",
    "keyboard_key_'",
    "keyboard_key_`",
    "keyboard_key_<",
    "keyboard_key_>",
    "keyboard_key_/",
    "keyboard_key_Caplk",
    "keyboard_key_F1",
    "keyboard_key_F2",
    "keyboard_key_F3",
    "keyboard_key_F4",
    "keyboard_key_F5",
    "keyboard_key_F6",
    "keyboard_key_F7",
    "keyboard_key_F8",
    "keyboard_key_F9",
    "keyboard_key_F10",
    "keyboard_key_F11",
    "keyboard_key_F12",
    "keyboard_key_PrintScreen",
    "keyboard_key_ScrollLock",
    "keyboard_key_Pause",
    "keyboard_key_Insert",
    "keyboard_key_Home",
    "keyboard_key_PageUp",
    "keyboard_key_Delete",
    "keyboard_key_End",
    "keyboard_key_PageDown",
    "keyboard_key_Right",
    "keyboard_key_Left",
    "keyboard_key_Down",
    "keyboard_key_Up",
    "keyboard_key_NumLock",
    "keyboard_key_Num/",
    "keyboard_key_Num*",
    "keyboard_key_Num-",
    "keyboard_key_Num+",
    "keyboard_key_NumEnter",
    "keyboard_key_Num1",
    "keyboard_key_Num2",
    "keyboard_key_Num3",
    "keyboard_key_Num4",
    "keyboard_key_Num5",
    "keyboard_key_Num6",
    "keyboard_key_Num7",
    "keyboard_key_Num8",
    "keyboard_key_Num9",
    "keyboard_key_Num0",
    "keyboard_key_Num.",
    "keyboard_key_App",
    "keyboard_key_K45",
    "keyboard_key_K56",
    "keyboard_key_K14",
    "keyboard_key_K107",
    "keyboard_key_K131",
    "keyboard_key_K132",
    "keyboard_key_K133",
    "keyboard_key_K150",
    "keyboard_key_K151",
    "keyboard_key_K42",
    "keyboard_key_LaunchApp2",
    "keyboard_key_BrowserHome",
    "keyboard_key_PlayPause",
    "keyboard_key_BrowserSearch",
    "keyboard_key_LaunchMail",
    "keyboard_key_VolumeUp",
    "keyboard_key_VolumeMute",
    "keyboard_key_MediaStop",
    "keyboard_key_VolumeDown",
    "keyboard_key_BrowserFavorites",
    "keyboard_key_BrowserForward",
    "keyboard_key_BrowserBack",
    "keyboard_key_PrevTrack",
    "keyboard_key_NextTrack",
    "keyboard_key_Computer",
    "keyboard_key_BrowserRefresh",
    "wed_stop",
    "keyboard_key_LaunchMediaSelect",
    "keyboard_key_Power",
    "keyboard_key_Sleep",
    "keyboard_key_Wakeup",
    "keyboard_key_M1",
    "keyboard_key_M2",
    "keyboard_key_M3",
    "keyboard_key_M4",
    "keyboard_key_M5",
    "keyboard_key_FN",
    "keyboard_key_GM",
    // 202-203
    "keyboard_key_COLOR",
    "",
    // 204-219: MouseEventTable rows, then the mouse itself
    "mouse_key_left",
    "mouse_key_left",
    "mouse_key_right",
    "mouse_key_right",
    "mouse_key_middle",
    "mouse_key_middle",
    "mouse_key_forward",
    "mouse_key_forward",
    "mouse_key_back",
    "mouse_key_back",
    "mouse_move_to_left_text",
    "mouse_move_to_right_text",
    "mouse_move_to_up_text",
    "mouse_move_to_down_text",
    "mouse_cursor_text",
    "mouse_text",
};

constexpr std::array<FunctionTableEntry, 5> kMouseButtonFunctions = {{
    {{kFunctionMouseButton, 0x01, 0}, 55},
    {{kFunctionMouseButton, 0x04, 0}, 56},
    {{kFunctionMouseButton, 0x02, 0}, 57},
    {{kFunctionMouseButton, 0x10, 0}, 58},
    {{kFunctionMouseButton, 0x08, 0}, 59},
}};

constexpr std::array<FunctionTableEntry, 3> kDpiFunctions = {{
    {{kFunctionDpi, 1, 0}, 48},
    {{kFunctionDpi, 2, 0}, 49},
    {{kFunctionDpi, 3, 0}, 50},
}};

constexpr std::array<FunctionTableEntry, 18> kMediaFunctions = [] {
    constexpr std::array<uint16_t, 18> usages = {
        0x0183, 0x00CD, 0x00B7, 0x00B6, 0x00B5, 0x00EA, 0x00E9, 0x00E2, 0x0223,
        0x0227, 0x0226, 0x0224, 0x0225, 0x022A, 0x0221, 0x0194, 0x0192, 0x018A,
    };
    std::array<FunctionTableEntry, 18> table{};
    for (size_t i = 0; i < usages.size(); ++i) {
        table[i] = {Consumer(usages[i]), static_cast<uint8_t>(30 + i)};
    }
    return table;
}();

constexpr std::array<FunctionTableEntry, 3> kSystemFunctions = {{
    {{kFunctionSystem, 0x01, 0}, 26},
    {{kFunctionSystem, 0x02, 0}, 27},
    {{kFunctionSystem, 0x04, 0}, 28},
}};

constexpr std::array<FunctionTableEntry, 11> kOfficeFunctions = [] {
    // O, N, Z, S, C, X, V, F, A, "-", "=" with the office modifier
    constexpr std::array<uint8_t, 11> usages = {0x12, 0x11, 0x1D, 0x16, 0x06, 0x1B,
                                                0x19, 0x09, 0x04, 0x2D, 0x2E};
    std::array<FunctionTableEntry, 11> table{};
    for (size_t i = 0; i < usages.size(); ++i) {
        table[i] = {{kFunctionKeyboard, kOfficeModifier, usages[i]}, static_cast<uint8_t>(i)};
    }
    return table;
}();

constexpr std::array<std::string_view, kGunCount> kGunNames = {"gun_1_txt", "gun_2_txt",
                                                               "gun_3_txt", "gun_4_txt"};

template <typename Predicate>
std::optional<size_t> FindRow(size_t first, Predicate matches) {
    for (size_t row = first; row < kKeyTable.size(); ++row) {
        if (matches(kKeyTable[row].function)) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const KeyTableRow> KeyTable() {
    return kKeyTable;
}
std::span<const ScanCodeRow> ScanCodeTable() {
    return kScanCodeTable;
}
std::span<const MouseEventRow> MouseEventTable() {
    return kMouseEventTable;
}
std::span<const std::string_view> KeyNameTable() {
    return kKeyNameTable;
}

std::string_view KeyTableName(size_t row) {
    return row < kKeyTableSize ? kKeyNameTable[kKeyTableNameOffset + row] : std::string_view{};
}

std::string_view MouseEventName(size_t row) {
    return row < kMouseEventTableSize ? kKeyNameTable[kMouseEventNameOffset + row]
                                      : std::string_view{};
}

uint8_t ModifierBit(size_t row) {
    return row < kModifierRowCount ? kKeyTable[row].function.f1 : 0;
}

uint16_t HidUsage(size_t row) {
    if (row >= kKeyTableSize) {
        return 0;
    }
    const KeyFunction function = kKeyTable[row].function;
    switch (function.f2) {
        case kFunctionKeyboard:
            return function.f0;
        case kFunctionConsumer:
            return static_cast<uint16_t>(function.f1 | (function.f0 << 8));
        default:
            return 0;
    }
}

std::optional<KeyCategory> CategoryOf(KeyFunction function) {
    switch (function.f2) {
        case kFunctionNone:
            return KeyCategory::kNone;
        case kFunctionMouseButton:
            return KeyCategory::kMouseButton;
        case kFunctionHorizontalRepeat:
            return KeyCategory::kHorizontalRepeat;
        case kFunctionVerticalRepeat:
            return KeyCategory::kVerticalRepeat;
        case kFunctionDpi:
            return KeyCategory::kDpi;
        case kFunctionFire:
            return KeyCategory::kFire;
        case kFunctionKeyboard:
            return function.f1 == kOfficeModifier ? KeyCategory::kOfficeShortcut
                                                  : KeyCategory::kKeyboard;
        case kFunctionConsumer:
            return KeyCategory::kMedia;
        case kFunctionSystem:
            return KeyCategory::kSystem;
        case kFunctionMacroMode:
        case kFunctionMacroRepeat:
            return KeyCategory::kMacro;
        case kFunctionGun:
            return KeyCategory::kGun;
        case kFunctionOfficeEmpty:
            return KeyCategory::kOfficeShortcut;
        default:
            return std::nullopt;
    }
}

std::optional<size_t> FindKeyRow(KeyFunction function) {
    return FindRow(0, [function](KeyFunction own) { return own == function; });
}

std::optional<size_t> FindKeyRowByParameters(uint8_t f1, uint8_t f0) {
    return FindRow(0, [f1, f0](KeyFunction own) { return own.f1 == f1 && own.f0 == f0; });
}

std::optional<size_t> FindKeyRowByUsage(uint8_t usage) {
    return FindRow(kModifierRowCount, [usage](KeyFunction own) {
        return own.f2 == kFunctionKeyboard && own.f1 == 0 && own.f0 == usage;
    });
}

std::optional<size_t> FindKeyRowByVirtualKey(uint16_t virtualKey) {
    const auto found = std::find_if(kKeyTable.begin(), kKeyTable.end(), [virtualKey](auto& row) {
        return row.virtualKey == virtualKey;
    });
    if (virtualKey == 0 || found == kKeyTable.end()) {
        return std::nullopt;
    }
    return static_cast<size_t>(found - kKeyTable.begin());
}

std::optional<size_t> FindScanCodeRow(uint8_t scanCode, bool extended) {
    const auto found =
        std::find_if(kScanCodeTable.begin(), kScanCodeTable.end(), [&](const ScanCodeRow& row) {
            return row.scanCode == scanCode && row.extended == extended;
        });
    if (found == kScanCodeTable.end()) {
        return std::nullopt;
    }
    return static_cast<size_t>(found - kScanCodeTable.begin());
}

std::span<const FunctionTableEntry> FunctionTableOf(KeyCategory category) {
    switch (category) {
        case KeyCategory::kMouseButton:
            return kMouseButtonFunctions;
        case KeyCategory::kDpi:
            return kDpiFunctions;
        case KeyCategory::kMedia:
            return kMediaFunctions;
        case KeyCategory::kSystem:
            return kSystemFunctions;
        case KeyCategory::kOfficeShortcut:
            return kOfficeFunctions;
        default:
            return {};
    }
}

std::optional<size_t> FindFunctionItem(KeyCategory category, uint8_t f1, uint8_t f0) {
    const auto table = FunctionTableOf(category);
    for (size_t item = 0; item < table.size(); ++item) {
        if (table[item].function.f1 == f1 && table[item].function.f0 == f0) {
            return item;
        }
    }
    return std::nullopt;
}

std::string_view GunName(size_t gun) {
    return gun < kGunCount ? kGunNames[gun] : std::string_view{};
}
