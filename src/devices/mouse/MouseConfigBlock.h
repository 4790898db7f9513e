#pragma once
// The mouse's 71-byte configuration block: lighting, report rate, the five DPI stages, the screen
// size and the lift-off correction, as the device stores it at slot × 128.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "profiles/ProfileRecords.h"

namespace MouseConfig {

constexpr size_t kSize = 71;
constexpr uint16_t kSlotStride = 128;

constexpr size_t kSlot = 0;
constexpr size_t kEffect = 1;
constexpr size_t kBrightness = 2;
constexpr size_t kSpeed = 3;  // stored inverted: 4 − speed
constexpr size_t kDirection = 4;
constexpr size_t kMultiColour = 5;
constexpr size_t kRed = 6;
constexpr size_t kGreen = 7;
constexpr size_t kBlue = 8;
constexpr size_t kReportRate = 11;
constexpr size_t kActiveStage = 12;
constexpr size_t kStages = 14;
constexpr size_t kStageBytes = 9;  // active, XY flag, X (2), Y (2), red, green, blue
constexpr size_t kStageCount = 5;
constexpr size_t kFlag = 59;
constexpr size_t kScreenWidth = 60;
constexpr size_t kScreenHeight = 62;
constexpr size_t kCorrectMinSq = 64;
constexpr size_t kCorrectPixThresh = 65;
constexpr size_t kReservedTail = 66;

static_assert(kStages + kStageCount * kStageBytes == kFlag, "stages end where the flag starts");
static_assert(kScreenHeight + 2 == kCorrectMinSq);
static_assert(kReservedTail + 5 == kSize, "five reserved bytes close the block");

constexpr uint8_t kMaxSpeed = 4;
constexpr uint8_t kMaxReportRate = 4;
// Effects from this number on have no device code of their own; effect 0's code is sent.
constexpr uint8_t kFirstUncodedEffect = 12;

using Block = std::array<uint8_t, kSize>;

}  // namespace MouseConfig

// What the block is built from.
struct MouseConfigContent {
    uint8_t slot = 0;
    LightInfo light;
    std::vector<uint8_t> effectCodes;  // device code of each effect number
    uint8_t reportRate = 0;
    uint8_t activeStage = 0;
    std::vector<DpiStage> stages;  // stages beyond the fifth are not sent; missing ones are 0
    uint8_t flag = 1;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    std::optional<CorrectInfoEntry> correction;
};

MouseConfig::Block BuildMouseConfigBlock(const MouseConfigContent& content);

// The lighting a read block holds, over `previous`: the effect code becomes its effect number
// (kept when no effect has that code); the direction is not taken from the device.
LightInfo LightFromMouseConfig(const MouseConfig::Block& block, const LightInfo& previous,
                               const std::vector<uint8_t>& effectCodes);

// The stage i as the block holds it.
DpiStage StageFromMouseConfig(const MouseConfig::Block& block, size_t stage);

// The first preset whose select flag is set.
std::optional<CorrectInfoEntry> SelectedCorrection(const std::vector<CorrectInfoEntry>& presets);
