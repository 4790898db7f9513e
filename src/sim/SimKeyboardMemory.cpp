#include "sim/SimKeyboardMemory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Entry = std::array<uint8_t, 3>;

constexpr Entry Key(uint8_t usage) {
    return {0x20, 0x00, usage};
}
constexpr Entry Modifier(uint8_t mask) {
    return {0x20, mask, 0x00};
}
constexpr Entry kNoKey = {0x20, 0x00, 0x00};

std::array<Entry, 170> BuildKeyPositions() {
    std::array<Entry, 170> rows;
    rows.fill(kNoKey);
    rows[0] = Key(0x29);
    for (int i = 1; i <= 15; ++i) {  // F1-F12, Print Screen, Scroll Lock, Pause
        rows[i] = Key(static_cast<uint8_t>(0x3A + i - 1));
    }
    rows[16] = {0xA0, 0x1B, 0x00};
    rows[17] = {0xA0, 0x24, 0x00};
    rows[21] = Key(0x35);
    for (int i = 22; i <= 31; ++i) {  // 1-9, 0
        rows[i] = Key(static_cast<uint8_t>(0x1E + i - 22));
    }
    const std::pair<int, uint8_t> keys[] = {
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
    for (const auto& [position, usage] : keys) {
        rows[position] = Key(usage);
    }
    const std::pair<int, uint8_t> modifiers[] = {{84, 0x02},  {95, 0x20},  {105, 0x01},
                                                 {106, 0x08}, {107, 0x04}, {109, 0x40},
                                                 {112, 0x10}, {125, 0x80}};
    for (const auto& [position, mask] : modifiers) {
        rows[position] = Modifier(mask);
    }
    rows[110] = {0xA0, 0x01, 0x00};
    for (int i = 120; i <= 124; ++i) {
        rows[i] = {0xD0, 0xA2, static_cast<uint8_t>(i - 119)};
    }
    return rows;
}

// The keyboard's own slot order: keyed positions in picture order, so slots drift away from
// positions after the first gap. Light indices are a different order again.
std::array<int, 170> BuildFactorySlots() {
    std::array<int, 170> slots;
    slots.fill(-1);
    int next = 0;
    const auto& rows = SimKeyboardMemory::KeyPositions();
    for (size_t position = 0; position < rows.size(); ++position) {
        if (rows[position] != kNoKey) {
            slots[position] = next++;
        }
    }
    return slots;
}

uint8_t FactoryLightOf(int slot) {
    return static_cast<uint8_t>((slot * 5 + 3) % SimKeyboardMemory::kKeySlots);
}

constexpr char kImageMagic[8] = {'M', 'S', 'K', 'B', 'D', 'S', 'I', '1'};

}  // namespace

const std::array<std::array<uint8_t, 3>, 170>& SimKeyboardMemory::KeyPositions() {
    static const auto rows = BuildKeyPositions();
    return rows;
}

int SimKeyboardMemory::FactorySlotOf(int position) {
    static const auto slots = BuildFactorySlots();
    if (position < 0 || position >= static_cast<int>(slots.size())) {
        return -1;
    }
    return slots[static_cast<size_t>(position)];
}

SimKeyboardMemory SimKeyboardMemory::Factory() {
    SimKeyboardMemory memory;
    memory.deviceInfo[0] = 0x01;  // firmware 1.0.2, build 7
    memory.deviceInfo[1] = 0x00;
    memory.deviceInfo[2] = 0x02;
    memory.deviceInfo[3] = 0x07;
    memory.deviceInfo[kInfoKeySlots] = kKeySlots;
    memory.deviceInfo[kInfoMacroUnits] = kMacroUnits;

    for (size_t profile = 0; profile < kProfiles; ++profile) {
        auto record = memory.Record(profile);
        record[1] = 0x01;  // effect mode
        record[2] = 0x04;  // brightness
        record[3] = 0x02;  // speed
        record[5] = 0x00;  // one colour
        record[6] = 0xFF;
        record[7] = static_cast<uint8_t>(0x40 * profile);
        record[8] = 0x00;
        record[22] = 0x03;  // polling rate option
    }
    memory.config[0] = 0;  // active profile, written last: it shares its byte with profile 0

    for (int position = 0; position < 170; ++position) {
        const int slot = FactorySlotOf(position);
        if (slot >= 0) {
            const auto& row = KeyPositions()[static_cast<size_t>(position)];
            std::copy(row.begin(), row.end(), memory.keyTable.begin() + slot * 3);
        }
    }
    memory.secondKeyTable = memory.keyTable;
    for (int slot = 0; slot < kKeySlots; ++slot) {
        memory.keyAttributes[static_cast<size_t>(slot)] = FactoryLightOf(slot);
    }
    memory.status[kStatusBattery] = 85;
    return memory;
}

std::string SimKeyboardMemory::Image() const {
    std::string image(kImageMagic, sizeof kImageMagic);
    auto append = [&image](const auto& region) {
        image.append(reinterpret_cast<const char*>(region.data()), region.size());
    };
    append(deviceInfo);
    append(config);
    append(keyTable);
    append(secondKeyTable);
    append(keyAttributes);
    append(colourPages);
    append(macros);
    append(status);
    return image;
}

bool SimKeyboardMemory::Load(std::string_view image) {
    if (image.size() != Factory().Image().size() ||
        image.substr(0, sizeof kImageMagic) != std::string_view(kImageMagic, sizeof kImageMagic)) {
        return false;
    }
    size_t at = sizeof kImageMagic;
    auto take = [&image, &at](auto& region) {
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), region.size(), region.begin());
        at += region.size();
    };
    take(deviceInfo);
    take(config);
    take(keyTable);
    take(secondKeyTable);
    take(keyAttributes);
    take(colourPages);
    take(macros);
    take(status);
    return true;
}

bool SimKeyboardMemory::SaveTo(const std::string& path) const {
    // A name of this process's own: two programs on one state file never mix their writes.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string image = Image();
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

bool SimKeyboardMemory::RestoreFrom(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Read at most one byte more than an image holds, so a huge file is not read whole.
    const size_t limit = Image().size() + 1;
    std::string image(limit, '\0');
    in.read(image.data(), static_cast<std::streamsize>(limit));
    image.resize(static_cast<size_t>(in.gcount()));
    return Load(image);
}
