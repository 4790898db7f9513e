#pragma once
// The program's constant key tables: keyboard keys with their virtual-key codes and own
// functions, PC scan codes, mouse events, the function lists of the assignment panel and the
// language keys that name them all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "keys/KeyFunction.h"

// One keyboard key: its virtual-key code and the function it sends on its own.
struct KeyTableRow {
    uint16_t virtualKey;
    KeyFunction function;
};

// The PC set-1 make code of a KeyTable row (rows 0-112 only).
struct ScanCodeRow {
    uint16_t virtualKey;
    uint8_t scanCode;
    bool extended;  // the key sends the 0xE0 prefix
};

// A recorded mouse event: window-message code, category, button bit and macro event code
// (event kind, plus 0x80 for "down").
struct MouseEventRow {
    uint16_t message;
    uint8_t category;
    uint8_t buttonBit;
    uint8_t eventCode;
};

// One item of a category's function list; nameIndex indexes KeyNameTable().
struct FunctionTableEntry {
    KeyFunction function;
    uint8_t nameIndex;
};

inline constexpr size_t kKeyTableSize = 142;
inline constexpr size_t kScanCodeTableSize = 113;
inline constexpr size_t kMouseEventTableSize = 15;
inline constexpr size_t kKeyNameTableSize = 220;
inline constexpr size_t kModifierRowCount = 8;
inline constexpr size_t kKeyTableNameOffset = 60;
inline constexpr size_t kMouseEventNameOffset = 204;

std::span<const KeyTableRow> KeyTable();
std::span<const ScanCodeRow> ScanCodeTable();
std::span<const MouseEventRow> MouseEventTable();
// 220 language keys; index 203 is empty.
std::span<const std::string_view> KeyNameTable();

std::string_view KeyTableName(size_t row);
std::string_view MouseEventName(size_t row);

// The modifier bit of a row (rows 0-7), 0 for every other row.
uint8_t ModifierBit(size_t row);
// The HID usage a row sends: keyboard page usage for keyboard keys, consumer usage for
// consumer keys, 0 for the others.
uint16_t HidUsage(size_t row);
// The category the assignment panel shows a function under; nullopt when it has none.
std::optional<KeyCategory> CategoryOf(KeyFunction function);

std::optional<size_t> FindKeyRow(KeyFunction function);
// The first row whose f1 and f0 equal the given ones, whatever its f2.
std::optional<size_t> FindKeyRowByParameters(uint8_t f1, uint8_t f0);
// The first row at position 8 or later that is the plain key with this keyboard usage.
std::optional<size_t> FindKeyRowByUsage(uint8_t usage);
std::optional<size_t> FindKeyRowByVirtualKey(uint16_t virtualKey);
std::optional<size_t> FindScanCodeRow(uint8_t scanCode, bool extended);

// The function list of a category (mouse buttons, DPI, media, system, office shortcuts);
// empty for the categories without one.
std::span<const FunctionTableEntry> FunctionTableOf(KeyCategory category);
// The item of a category's list whose f1 and f0 equal the given ones.
std::optional<size_t> FindFunctionItem(KeyCategory category, uint8_t f1, uint8_t f0);

// Name keys of the functions the panel only names: the factory special functions, the
// show-window function and the gun keys.
inline constexpr std::string_view kSmartKeyName = "mouse_key_smart_key";
inline constexpr std::string_view kNothingName = "com_key_nothing";
inline constexpr std::string_view kDpiShiftName = "mouse_key_DPI_shift";
inline constexpr std::string_view kShowWindowName = "show_window";
inline constexpr std::string_view kFireName = "mouse_key_fire_key";
inline constexpr uint8_t kSmartKeyCode = 0x02;
inline constexpr uint8_t kNothingCode = 0x00;
inline constexpr size_t kGunCount = 4;
std::string_view GunName(size_t gun);
