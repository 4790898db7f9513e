#include "devices/mouse/MouseController.h"

#include <algorithm>

namespace {

constexpr size_t kKeyPositionsByte = 5;

}  // namespace

MouseController::MouseController(CCommandChannel& channelIn, std::vector<uint8_t> codes)
    : channel(channelIn), effectCodes(std::move(codes)) {}

int MouseController::Reachable() {
    if (!channel.IsOpen()) {
        return kCommandNoAnswer;
    }
    if (channel.IsWireless() && !channel.QueryLink()) {
        return kCommandNotLinked;
    }
    return kCommandSuccess;
}

int MouseController::FirstRead() {
    if (const int reachable = Reachable(); reachable != kCommandSuccess) {
        return reachable;
    }
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> table{};
    channel.BeginTransfer();
    int result = channel.ReadDeviceInfo(info);
    const size_t positions = info[kKeyPositionsByte];
    if (result == kCommandSuccess &&
        channel.SetKeyTableSize(static_cast<int>(positions * MouseButtonMap::kCodeBytes)) !=
            kCommandSuccess) {
        result = kCommandRefused;
    }
    if (result == kCommandSuccess) {
        result = channel.ReadKeyTable(table);
    }
    channel.EndTransfer();
    if (result != kCommandSuccess) {
        return result;
    }
    deviceInfo = info;
    keyTable = table;
    keyTableRead = true;
    buttonMap = MouseButtonMap(keyTable, positions);
    range = MouseDpiRange::FromDeviceInfo(deviceInfo);
    return kCommandSuccess;
}

int MouseController::ReadConfig() {
    if (const int reachable = Reachable(); reachable != kCommandSuccess) {
        return reachable;
    }
    std::array<uint8_t, 1> slot{};
    MouseConfig::Block block{};
    int result = channel.ReadConfig(slot, 0);
    if (result == kCommandSuccess) {
        result =
            channel.ReadConfig(block, static_cast<uint16_t>(slot[0] * MouseConfig::kSlotStride));
    }
    if (result != kCommandSuccess) {
        return result;
    }
    deviceSlot = slot[0];
    mirror = block;
    configRead = true;
    light = LightFromMouseConfig(mirror, light, effectCodes);
    activeStage = mirror[MouseConfig::kActiveStage];
    return kCommandSuccess;
}

void MouseController::AdoptDeviceSettings() {
    if (!configRead) {
        return;
    }
    stages.clear();
    for (size_t i = 0; i < kStageCount; ++i) {
        stages.push_back(StageFromMouseConfig(mirror, i));
    }
    reportRate = mirror[MouseConfig::kReportRate];
}

void MouseController::ApplyEvent(const MouseEvent& event) {
    if (event.kind != MouseEventKind::ActiveSlot &&
        event.kind != MouseEventKind::ActiveSlotAndStage) {
        return;
    }
    deviceSlot = event.slot;
    mirror[MouseConfig::kSlot] = event.slot;
    if (event.kind == MouseEventKind::ActiveSlotAndStage && event.stage < kStageCount) {
        mirror[MouseConfig::kActiveStage] = event.stage;
        activeStage = event.stage;
    }
}

int MouseController::WriteConfig() {
    if (!configRead) {
        // The slot to write is the one the device says is active.
        if (const int read = ReadConfig(); read != kCommandSuccess) {
            return read;
        }
    }
    if (const int reachable = Reachable(); reachable != kCommandSuccess) {
        return reachable;
    }
    MouseConfigContent content;
    content.slot = deviceSlot;
    content.light = light;
    content.effectCodes = effectCodes;
    content.reportRate = reportRate;
    content.activeStage = activeStage;
    content.stages = stages;
    content.screenWidth = screenWidth;
    content.screenHeight = screenHeight;
    content.correction = SelectedCorrection(corrections);
    const MouseConfig::Block block = BuildMouseConfigBlock(content);

    const int begun = channel.BeginTransfer();
    const int written =
        channel.WriteConfig(block, static_cast<uint16_t>(deviceSlot * MouseConfig::kSlotStride));
    const int ended = channel.EndTransfer();
    for (const int result : {begun, written, ended}) {
        if (result != kCommandSuccess) {
            return result;
        }
    }
    mirror = block;
    return kCommandSuccess;
}

DpiStage& MouseController::StageAt(size_t stage) {
    if (stages.size() <= stage) {
        stages.resize(stage + 1);
    }
    return stages[stage];
}

size_t MouseController::EnabledStages() const {
    return static_cast<size_t>(std::count_if(stages.begin(), stages.end(),
                                             [](const DpiStage& s) { return s.active != 0; }));
}

bool MouseController::SetStageEnabled(size_t stage, bool on) {
    if (stage >= kStageCount) {
        return false;
    }
    const bool isOn = stage < stages.size() && stages[stage].active != 0;
    if (!on && isOn && (stage == activeStage || EnabledStages() <= 1)) {
        return false;
    }
    StageAt(stage).active = on ? 1 : 0;
    return true;
}

bool MouseController::SelectActiveStage(size_t stage) {
    if (stage >= kStageCount || stage >= stages.size() || stages[stage].active == 0) {
        return false;
    }
    activeStage = static_cast<uint8_t>(stage);
    return true;
}

bool MouseController::SetStageSlider(size_t stage, int sliderX, std::optional<int> sliderY) {
    if (stage >= kStageCount) {
        return false;
    }
    const auto clamp = [this](int slider) {
        return static_cast<uint16_t>(std::clamp(slider, 0, static_cast<int>(range.sliderMax)));
    };
    DpiStage& target = StageAt(stage);
    target.dpiX = clamp(sliderX);
    if (sliderY) {
        target.dpiY = clamp(*sliderY);
        target.xy = 1;
    }
    return true;
}

void MouseController::SelectReportRate(int step) {
    reportRate = step >= 0 && step <= MouseConfig::kMaxReportRate ? static_cast<uint8_t>(step) : 0;
}

void MouseController::SetScreenSize(uint16_t width, uint16_t height) {
    screenWidth = width;
    screenHeight = height;
}

MouseKeyUploadResult MouseController::UploadButtons(const std::vector<KeyListEntry>& buttons,
                                                    size_t macroCount) {
    MouseKeyUploadResult upload;
    if (!keyTableRead) {
        return upload;
    }
    if (const int reachable = Reachable(); reachable != kCommandSuccess) {
        upload.result = reachable;
        return upload;
    }
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> table = keyTable;
    for (size_t button = 0; button < std::min(buttons.size(), MouseButtonMap::kButtonCount);
         ++button) {
        const auto position = buttonMap.PositionOf(button);
        if (!position) {
            continue;
        }
        KeyFunction code = buttons[button].assignment;
        if (code.IsMacro()) {
            if (code.f1 < macroCount) {
                auto slot = std::find(upload.macroOrder.begin(), upload.macroOrder.end(), code.f1);
                if (slot == upload.macroOrder.end()) {
                    upload.macroOrder.push_back(code.f1);
                    slot = upload.macroOrder.end() - 1;
                }
                code.f1 = static_cast<uint8_t>(slot - upload.macroOrder.begin());
            } else {
                code = buttons[button].defaultAssignment;
            }
        }
        const size_t at = static_cast<size_t>(*position) * MouseButtonMap::kCodeBytes;
        table[at] = code.f2;
        table[at + 1] = code.f1;
        table[at + 2] = code.f0;
    }
    const int begun = channel.BeginTransfer();
    const int written = channel.WriteKeyTable(table, 0);
    const int ended = channel.EndTransfer();
    upload.result = kCommandSuccess;
    for (const int result : {begun, written, ended}) {
        if (result != kCommandSuccess) {
            upload.result = result;
            break;
        }
    }
    if (upload.result == kCommandSuccess) {
        keyTable = table;
    }
    return upload;
}

int MouseController::UploadShootTable(std::span<const uint8_t> table) {
    if (const int reachable = Reachable(); reachable != kCommandSuccess) {
        return reachable;
    }
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    if (const int read = channel.ReadDeviceInfo(info); read != kCommandSuccess) {
        return read;
    }
    deviceInfo = info;
    // Through the receiver the mouse may have gone since: every step asks again.
    if (const int reachable = Reachable(); reachable != kCommandSuccess) {
        return reachable;
    }
    const int begun = channel.BeginTransfer();
    const int written = begun == kCommandSuccess ? channel.WriteBlock56(table) : begun;
    const int ended = channel.EndTransfer();
    for (const int result : {begun, written, ended}) {
        if (result != kCommandSuccess) {
            return result;
        }
    }
    return kCommandSuccess;
}
