#pragma once
// The mouse's device logic over its command channel: the first read (information, key table,
// button map, DPI scale), the configuration block read and written, the DPI stage rules and the
// key-table upload. The caller (page, command line) owns where the settings come from.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "devices/mouse/MouseButtonMap.h"
#include "devices/mouse/MouseConfigBlock.h"
#include "devices/mouse/MouseDpi.h"
#include "devices/mouse/MouseEvents.h"
#include "profiles/ProfileRecords.h"
#include "protocol/CCommandChannel.h"

struct MouseKeyUploadResult {
    int result = kCommandNoAnswer;
    std::vector<uint8_t> macroOrder;  // macro library index of device macro slot 0, 1, ...
};

class MouseController {
public:
    static constexpr size_t kStageCount = MouseConfig::kStageCount;

    // `effectCodes`: the device code of each effect number of the mouse's effect list.
    MouseController(CCommandChannel& channel, std::vector<uint8_t> effectCodes);

    // Information, key table and button map, DPI scale. A failure keeps the previous scale and
    // map. kCommandNotLinked through a receiver whose mouse is away.
    int FirstRead();
    // The slot byte and the slot's block. On success the lighting and the active stage follow
    // the device; on failure (or a closed channel) nothing changes.
    int ReadConfig();
    // Builds the block from the settings and writes it to the slot that was read (reading the
    // slot first when it never was). Nothing is sent to a receiver whose mouse is away.
    int WriteConfig();
    // Takes the stages and report rate of the last block read, for a caller without a profile,
    // so that a write keeps what the device holds.
    void AdoptDeviceSettings();
    // A slot event from the mouse: the device slot follows it, and with a stage the mirrored and
    // the kept active stage too, so that the next write does not undo a stage chosen on the
    // mouse. Other events change nothing here.
    void ApplyEvent(const MouseEvent& event);

    // Stage rules. False (nothing changed) for a stage outside 0-4, for turning off the active
    // stage or the last enabled one, or for selecting a stage that is off.
    bool SetStageEnabled(size_t stage, bool on);
    bool SelectActiveStage(size_t stage);
    // Slider steps, kept within 0 … slider maximum; the Y value only when given.
    bool SetStageSlider(size_t stage, int sliderX, std::optional<int> sliderY = std::nullopt);
    // 0-4; anything else selects 0.
    void SelectReportRate(int step);

    // Sends each button's assignment (indexed by button) into the key table that was read, at the
    // button's position. Macro references are renumbered in order of first use; one at or beyond
    // `macroCount` falls back to the button's default. Refused with kCommandNoAnswer, nothing
    // sent, while no key table was read.
    MouseKeyUploadResult UploadButtons(const std::vector<KeyListEntry>& buttons, size_t macroCount);

    // The shooting table (four guns) to the mouse in 56-byte blocks, after a fresh read of its
    // information. Nothing is sent to a receiver whose mouse is away.
    int UploadShootTable(std::span<const uint8_t> table);

    const std::vector<DpiStage>& Stages() const { return stages; }
    void SetStages(std::vector<DpiStage> list) { stages = std::move(list); }
    uint8_t ActiveStage() const { return activeStage; }
    void SetActiveStage(uint8_t stage) { activeStage = stage; }
    uint8_t ReportRate() const { return reportRate; }
    const LightInfo& Light() const { return light; }
    void SetLight(const LightInfo& info) { light = info; }
    void SetCorrections(std::vector<CorrectInfoEntry> presets) { corrections = std::move(presets); }
    void SetScreenSize(uint16_t width, uint16_t height);

    const MouseDpiRange& DpiRange() const { return range; }
    const MouseButtonMap& Buttons() const { return buttonMap; }
    const std::array<uint8_t, CCommandChannel::kDeviceInfoSize>& DeviceInfo() const {
        return deviceInfo;
    }
    bool KeyTableRead() const { return keyTableRead; }
    // The key table as last read or sent.
    const std::array<uint8_t, CCommandChannel::kMaxKeyTableSize>& KeyTable() const {
        return keyTable;
    }
    uint8_t DeviceSlot() const { return deviceSlot; }
    bool ConfigRead() const { return configRead; }
    const MouseConfig::Block& Mirror() const { return mirror; }

private:
    // Closed: kCommandNoAnswer; through the receiver without the mouse: kCommandNotLinked.
    int Reachable();
    DpiStage& StageAt(size_t stage);
    size_t EnabledStages() const;

    CCommandChannel& channel;
    const std::vector<uint8_t> effectCodes;

    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> deviceInfo{};
    std::array<uint8_t, CCommandChannel::kMaxKeyTableSize> keyTable{};
    bool keyTableRead = false;
    MouseButtonMap buttonMap;
    MouseDpiRange range;

    MouseConfig::Block mirror{};
    bool configRead = false;
    uint8_t deviceSlot = 0;

    std::vector<DpiStage> stages;
    uint8_t activeStage = 0;
    uint8_t reportRate = 0;
    LightInfo light;
    std::vector<CorrectInfoEntry> corrections;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
};
