#include "devices/mouse/MouseConfigBlock.h"

#include <algorithm>

using namespace MouseConfig;

namespace {

void PutWord(Block& block, size_t offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t Word(const Block& block, size_t offset) {
    return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

}  // namespace

Block BuildMouseConfigBlock(const MouseConfigContent& content) {
    Block block{};
    const LightInfo& light = content.light;
    block[kSlot] = content.slot;
    const size_t effect = light.SelectItem < kFirstUncodedEffect ? light.SelectItem : 0;
    if (effect < content.effectCodes.size()) {
        block[kEffect] = content.effectCodes[effect];
    } else if (!content.effectCodes.empty()) {
        block[kEffect] = content.effectCodes[0];
    }
    block[kBrightness] = light.Light;
    block[kSpeed] = static_cast<uint8_t>(kMaxSpeed - std::min(light.Speed, kMaxSpeed));
    block[kDirection] = light.Fx;
    block[kMultiColour] = light.MultiColor;
    block[kRed] = light.Red;
    block[kGreen] = light.Green;
    block[kBlue] = light.Blue;
    block[kReportRate] = content.reportRate <= kMaxReportRate ? content.reportRate : 0;
    block[kActiveStage] = content.activeStage;
    for (size_t i = 0; i < std::min(content.stages.size(), kStageCount); ++i) {
        const DpiStage& stage = content.stages[i];
        const size_t at = kStages + i * kStageBytes;
        block[at] = stage.active;
        block[at + 1] = stage.xy;
        PutWord(block, at + 2, stage.dpiX);
        PutWord(block, at + 4, stage.dpiY);
        block[at + 6] = stage.red;
        block[at + 7] = stage.green;
        block[at + 8] = stage.blue;
    }
    block[kFlag] = content.flag;
    PutWord(block, kScreenWidth, content.screenWidth);
    PutWord(block, kScreenHeight, content.screenHeight);
    if (content.correction) {
        block[kCorrectMinSq] = content.correction->minimumSquare;
        block[kCorrectPixThresh] = content.correction->pixelThreshold;
    }
    return block;
}

LightInfo LightFromMouseConfig(const Block& block, const LightInfo& previous,
                               const std::vector<uint8_t>& effectCodes) {
    LightInfo light = previous;
    const auto code = std::find(effectCodes.begin(), effectCodes.end(), block[kEffect]);
    if (code != effectCodes.end()) {
        light.SelectItem = static_cast<uint8_t>(code - effectCodes.begin());
    }
    light.Light = block[kBrightness];
    light.Speed = static_cast<uint8_t>(kMaxSpeed - std::min(block[kSpeed], kMaxSpeed));
    light.MultiColor = block[kMultiColour];
    light.Red = block[kRed];
    light.Green = block[kGreen];
    light.Blue = block[kBlue];
    return light;
}

DpiStage StageFromMouseConfig(const Block& block, size_t stage) {
    DpiStage result;
    if (stage >= kStageCount) {
        return result;
    }
    const size_t at = kStages + stage * kStageBytes;
    result.active = block[at];
    result.xy = block[at + 1];
    result.dpiX = Word(block, at + 2);
    result.dpiY = Word(block, at + 4);
    result.red = block[at + 6];
    result.green = block[at + 7];
    result.blue = block[at + 8];
    return result;
}

std::optional<CorrectInfoEntry> SelectedCorrection(const std::vector<CorrectInfoEntry>& presets) {
    const auto selected = std::find_if(presets.begin(), presets.end(),
                                       [](const CorrectInfoEntry& entry) { return entry.select; });
    if (selected == presets.end()) {
        return std::nullopt;
    }
    return *selected;
}
