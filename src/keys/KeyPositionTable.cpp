#include "keys/KeyPositionTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<KeyFunction, kKeyboardKeyPositions> kKeyboardFactory = [] {
    std::array<KeyFunction, kKeyboardKeyPositions> table{};
    table.fill(kNoFactoryKey);
    auto key = [&table](size_t position, uint8_t usage) {
        table[position] = {kFunctionKeyboard, 0, usage};
    };
    auto keys = [&key](size_t first, size_t last, uint8_t firstUsage) {
        for (size_t position = first; position <= last; ++position) {
            key(position, static_cast<uint8_t>(firstUsage + (position - first)));
        }
    };
    auto modifier = [&table](size_t position, uint8_t bit) {
        table[position] = {kFunctionKeyboard, bit, 0};
    };
    key(0, 0x29);
    keys(1, 12, 0x3A);
    key(13, 0x46);
    key(14, 0x47);
    key(15, 0x48);
    table[16] = {kFunctionFactory, 0x1B, 0};
    table[17] = {kFunctionFactory, 0x24, 0};
    key(21, 0x35);
    keys(22, 31, 0x1E);
    constexpr std::pair<size_t, uint8_t> usages[] = {
        {32, 0x2D},  {33, 0x2E},  {34, 0x2A},  {35, 0x49},  {36, 0x4A},  {37, 0x4B},  {38, 0x53},
        {39, 0x54},  {40, 0x55},  {41, 0x56},  {42, 0x2B},  {43, 0x14},  {44, 0x1A},  {45, 0x08},
        {46, 0x15},  {47, 0x17},  {48, 0x1C},  {49, 0x18},  {50, 0x0C},  {51, 0x12},  {52, 0x13},
        {53, 0x2F},  {54, 0x30},  {55, 0x31},  {56, 0x4C},  {57, 0x4D},  {58, 0x4E},  {59, 0x5F},
        {60, 0x60},  {61, 0x61},  {62, 0x32},  {63, 0x39},  {64, 0x04},  {65, 0x16},  {66, 0x07},
        {67, 0x09},  {68, 0x0A},  {69, 0x0B},  {70, 0x0D},  {71, 0x0E},  {72, 0x0F},  {73, 0x33},
        {74, 0x34},  {75, 0x28},  {76, 0x5C},  {77, 0x5D},  {78, 0x5E},  {79, 0x8A},  {80, 0x8B},
        {81, 0x90},  {82, 0x91},  {83, 0x88},  {85, 0x1D},  {86, 0x1B},  {87, 0x06},  {88, 0x19},
        {89, 0x05},  {90, 0x11},  {91, 0x10},  {92, 0x36},  {93, 0x37},  {94, 0x38},  {96, 0x52},
        {97, 0x59},  {98, 0x5A},  {99, 0x5B},  {100, 0x87}, {101, 0x89}, {102, 0x64}, {103, 0x85},
        {108, 0x2C}, {111, 0x65}, {113, 0x50}, {114, 0x51}, {115, 0x4F}, {116, 0x62}, {117, 0x63},
        {118, 0x58}, {119, 0x57},
    };
    for (const auto& [position, usage] : usages) {
        key(position, usage);
    }
    modifier(84, 0x02);
    modifier(95, 0x20);
    modifier(105, 0x01);
    modifier(106, 0x08);
    modifier(107, 0x04);
    modifier(109, 0x40);
    table[110] = {kFunctionFactory, 0x01, 0};
    modifier(112, 0x10);
    for (uint8_t macro = 1; macro <= 5; ++macro) {
        table[119 + macro] = {kFunctionFactoryMacro, 0xA2, macro};
    }
    modifier(125, 0x80);
    return table;
}();

constexpr std::array<KeyFunction, kMouseButtons> kMouseFactory = {{
    {kFunctionMouseButton, 0x01, 0},
    {kFunctionMouseButton, 0x02, 0},
    {kFunctionMouseButton, 0x04, 0},
    {kFunctionMouseButton, 0x10, 0},
    {kFunctionMouseButton, 0x08, 0},
    {kFunctionDpi, 1, 0},
    {kFunctionDpi, 2, 0},
    {kFunctionDpi, 3, 0},
    {kFunctionFactory, 0x1B, 0},
    {kFunctionDpiShift, 0x90, 0x01},
    {kFunctionFire, 120, 2},
}};

}  // namespace

std::span<const KeyFunction> KeyboardFactoryFunctions() {
    return kKeyboardFactory;
}
std::span<const KeyFunction> MouseFactoryFunctions() {
    return kMouseFactory;
}

std::vector<uint8_t> BuildKeyPositionMap(std::span<const uint8_t> deviceKeyTable, size_t slotCount,
                                         std::span<const KeyFunction> factoryFunctions,
                                         uint8_t noSlot) {
    const size_t slots = std::min({slotCount, deviceKeyTable.size() / 3, size_t{noSlot}});
    std::vector<uint8_t> map(factoryFunctions.size(), noSlot);
    for (size_t position = 0; position < factoryFunctions.size(); ++position) {
        const KeyFunction factory = factoryFunctions[position];
        if (factory == kNoFactoryKey) {
            continue;
        }
        for (size_t slot = 0; slot < slots; ++slot) {
            const KeyFunction held = {deviceKeyTable[3 * slot], deviceKeyTable[3 * slot + 1],
                                      deviceKeyTable[3 * slot + 2]};
            if (held == factory) {
                map[position] = static_cast<uint8_t>(slot);
                break;
            }
        }
    }
    return map;
}

std::vector<uint8_t> BuildKeyPositionMap(std::span<const uint8_t> deviceKeyTable, size_t slotCount,
                                         std::span<const KeyFunction> factoryFunctions,
                                         std::span<const KeyFunction> lastSent, uint8_t noSlot) {
    const size_t slots = std::min({slotCount, deviceKeyTable.size() / 3, size_t{noSlot}});
    std::vector<uint8_t> map(factoryFunctions.size(), noSlot);
    std::vector<bool> claimed(slots, false);
    auto claim = [&](size_t position, KeyFunction wanted) {
        for (size_t slot = 0; slot < slots; ++slot) {
            const KeyFunction held = {deviceKeyTable[3 * slot], deviceKeyTable[3 * slot + 1],
                                      deviceKeyTable[3 * slot + 2]};
            if (!claimed[slot] && held == wanted) {
                claimed[slot] = true;
                map[position] = static_cast<uint8_t>(slot);
                return;
            }
        }
    };
    for (size_t position = 0; position < factoryFunctions.size(); ++position) {
        if (factoryFunctions[position] != kNoFactoryKey && position < lastSent.size()) {
            claim(position, lastSent[position]);
        }
    }
    for (size_t position = 0; position < factoryFunctions.size(); ++position) {
        if (factoryFunctions[position] != kNoFactoryKey && map[position] == noSlot) {
            claim(position, factoryFunctions[position]);
        }
    }
    return map;
}
