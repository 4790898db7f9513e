#pragma once
// Everything the simulated keyboard keeps in its flash and RAM, laid out as the command protocol
// addresses it, with the factory contents and a file image that survives between runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct SimKeyboardMemory {
    static constexpr size_t kDeviceInfoSize = 34;
    static constexpr size_t kConfigSize = 256;
    static constexpr size_t kRecordSize = 34;
    static constexpr size_t kRecordStride = 33;
    static constexpr size_t kProfiles = 4;
    static constexpr size_t kKeyTableSize = 512;
    static constexpr size_t kMaxLights = kKeyTableSize / 3;
    static constexpr size_t kPageSize = 512;
    static constexpr size_t kColourPages = 4;
    static constexpr size_t kStatusSize = 6;

    static constexpr uint8_t kKeySlots = 128;
    static constexpr uint8_t kMacroUnits = 128;  // of 128 bytes
    static constexpr size_t kMacroSize = size_t{kMacroUnits} * 128;

    // Device information block: bytes 0-3 firmware identity, byte 5 key slots, byte 6 macro
    // capacity in 128-byte units.
    static constexpr size_t kInfoKeySlots = 5;
    static constexpr size_t kInfoMacroUnits = 6;
    // Status block: byte 0 battery percent, byte 4 a state the host passes on.
    static constexpr size_t kStatusBattery = 0;

    std::array<uint8_t, kDeviceInfoSize> deviceInfo{};
    // Offset 0: active profile; the settings record of profile n at n * 33.
    std::array<uint8_t, kConfigSize> config{};
    std::array<uint8_t, kKeyTableSize> keyTable{};
    std::array<uint8_t, kKeyTableSize> secondKeyTable{};
    std::array<uint8_t, kMaxLights> keyAttributes{};  // light index of each key slot
    std::array<uint8_t, kPageSize * kColourPages> colourPages{};
    std::array<uint8_t, kMacroSize> macros{};
    std::array<uint8_t, kStatusSize> status{};
    // Not persisted: the last live lighting frame, 3 bytes per light index.
    std::array<uint8_t, kPageSize> liveFrame{};

    // The keyboard as it leaves the factory.
    static SimKeyboardMemory Factory();

    // The factory key-table entry (type, modifier, usage) of each of the 170 key positions of
    // the host's keyboard picture; 20 00 00 marks a position without a key.
    static const std::array<std::array<uint8_t, 3>, 170>& KeyPositions();
    // The key slot holding a position's factory entry, or -1.
    static int FactorySlotOf(int position);

    std::span<uint8_t, kRecordSize> Record(size_t profile) {
        return std::span<uint8_t, kRecordSize>(config.data() + profile * kRecordStride,
                                               kRecordSize);
    }

    // The persisted regions as one image; Load takes an image of exactly that size and
    // otherwise changes nothing.
    std::string Image() const;
    bool Load(std::string_view image);

    // Whole-file save through a temporary file and rename; Restore falls back to nothing
    // changed when the file is missing or not an image of this keyboard.
    bool SaveTo(const std::string& path) const;
    bool RestoreFrom(const std::string& path);
};
