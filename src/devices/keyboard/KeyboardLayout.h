#pragma once
// Where the keyboard keeps things: the settings record's bytes, its place in the configuration
// space, the status block and the key-colour pages, as the keyboard's firmware lays them out.

#include <cstddef>
#include <cstdint>

namespace KeyboardLayout {

// Settings record of one profile.
inline constexpr size_t kRecordSize = 34;
inline constexpr size_t kRecordStride = 33;  // profile n's record starts at n × 33
inline constexpr size_t kActiveProfile = 0;
inline constexpr size_t kMode = 1;
inline constexpr size_t kBrightness = 2;
inline constexpr size_t kSpeed = 3;  // stored as 4 minus the program's speed level
inline constexpr size_t kDirection = 4;
inline constexpr size_t kMultiColour = 5;
inline constexpr size_t kRed = 6;
inline constexpr size_t kGreen = 7;
inline constexpr size_t kBlue = 8;
inline constexpr size_t kCleared = 16;  // always written as 0
inline constexpr size_t kOnDeviceSetting = 17;
inline constexpr size_t kFurther = 18;
inline constexpr size_t kWFlag = 19;
inline constexpr size_t kSixKey = 20;
inline constexpr size_t kWinLock = 21;
inline constexpr size_t kPollingRate = 22;
inline constexpr size_t kCustomPage = 25;

// The mode byte of an effect the host drives frame by frame.
inline constexpr uint8_t kHostMode = 0xFE;
// The program's levels run 0-4; the record stores speed mirrored.
inline constexpr uint8_t kMaxLevel = 4;

// Device information block.
inline constexpr size_t kInfoKeySlots = 5;

// Status block: battery percent, link path (set by the host), a state for the main window.
inline constexpr size_t kStatusSize = 6;
inline constexpr size_t kStatusBattery = 0;
inline constexpr size_t kStatusLink = 3;
inline constexpr size_t kStatusState = 4;

// Key-colour pages and lighting frames: 3 bytes (red, green, blue) per light index.
inline constexpr int kPageSize = 512;
inline constexpr size_t kFrameBytes = 512;
inline constexpr size_t kMaxLightIndex = kFrameBytes / 3 - 1;  // 169: its blue byte is 509
// The highest page whose bytes the 16-bit offset of a paged command still reaches.
inline constexpr int kMaxColourPage = (0x10000 - static_cast<int>(kFrameBytes)) / kPageSize;

}  // namespace KeyboardLayout
