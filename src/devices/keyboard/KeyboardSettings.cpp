#include "devices/keyboard/KeyboardSettings.h"

#include <algorithm>

#include "devices/keyboard/KeyboardTransfer.h"
#include "lighting/BuiltInEffectList.h"
#include "lighting/LightEffectItems.h"
#include "lighting/LightingModes.h"

namespace KL = KeyboardLayout;

namespace {

// A level byte from the keyboard beyond the program's scale is taken as the top level.
uint8_t BoundLevel(uint8_t level) {
    return std::min(level, KL::kMaxLevel);
}

LightEffectItems ItemsOf(const BuiltInEffectList& modes) {
    return LightEffectItems(modes.Size(), 0, KeyboardMode::kEffectList);
}

}  // namespace

KeyboardSettingsRead KeyboardSettings::ReadSettings(CCommandChannel& channel,
                                                    const BuiltInEffectList& modes,
                                                    const LightingState& current) {
    channel.SetSyncFlag(false);
    uint8_t activeProfile = 0;
    KeyboardSettingsRecord buffer{};
    KeyboardSettingsRead read;
    read.lighting = current;
    if (!channel.IsOpen() ||
        channel.ReadConfig(std::span<uint8_t>(&activeProfile, 1), 0) != kCommandSuccess ||
        channel.ReadConfig(buffer, static_cast<uint16_t>(activeProfile * KL::kRecordStride)) !=
            kCommandSuccess) {
        std::lock_guard lock(mutex);
        read.activeProfile = deviceState.profile;
        return read;
    }
    read.read = true;
    buffer[KL::kActiveProfile] = activeProfile;
    const uint8_t rawMode = buffer[KL::kMode];
    const int translated = modes.NumberOfCode(rawMode, rawMode);
    buffer[KL::kMode] = static_cast<uint8_t>(translated);

    read.activeProfile = activeProfile;
    LightingState& lighting = read.lighting;
    // The keyboard holds the effect-list mode, not which user effect it plays: a user effect
    // chosen here stays chosen.
    const bool keepsCurrent = buffer[KL::kMode] == KL::kHostMode ||
                              (translated == KeyboardMode::kEffectList &&
                               ItemsOf(modes).At(current.mode).mode == KeyboardMode::kEffectList);
    lighting.mode = keepsCurrent ? current.mode : buffer[KL::kMode];
    lighting.brightness = BoundLevel(buffer[KL::kBrightness]);
    lighting.speed = static_cast<uint8_t>(KL::kMaxLevel - BoundLevel(buffer[KL::kSpeed]));
    lighting.direction = buffer[KL::kDirection];
    lighting.multiColour = buffer[KL::kMultiColour];
    lighting.red = buffer[KL::kRed];
    lighting.green = buffer[KL::kGreen];
    lighting.blue = buffer[KL::kBlue];
    lighting.customPage = buffer[KL::kCustomPage];
    lighting.further = (current.further & 0x00FFFFFFu) | (uint32_t{buffer[KL::kFurther]} << 24);
    buffer[KL::kCleared] = 0;
    read.wFlag = buffer[KL::kWFlag];
    read.key6Flag = buffer[KL::kSixKey];
    read.winLock = buffer[KL::kWinLock];
    read.pollingRate = buffer[KL::kPollingRate];

    std::lock_guard lock(mutex);
    previousState = deviceState;
    settingsRecord = buffer;
    recordRead = true;
    deviceState.profile = activeProfile;
    deviceState.lighting = lighting;
    read.modeChanged = lighting.mode != previousState.lighting.mode ||
                       lighting.mode == KeyboardMode::kCustomColours;
    return read;
}

KeyboardSettingsRecord KeyboardSettings::BuildRecord(uint8_t recordByte0,
                                                     const LightingState& lighting,
                                                     const KeyboardSystemStages& stages,
                                                     const BuiltInEffectList& modes) const {
    KeyboardSettingsRecord record = Record();
    record[KL::kWFlag] = static_cast<uint8_t>(stages.WFlag);
    record[KL::kSixKey] = static_cast<uint8_t>(stages.Key6Flag);
    record[KL::kWinLock] = static_cast<uint8_t>(stages.WinFlag);
    record[KL::kPollingRate] = static_cast<uint8_t>(stages.PollingRate);
    const int mode = ItemsOf(modes).At(lighting.mode).mode;
    record[KL::kMode] =
        KeyboardMode::IsHostDriven(mode) ? KL::kHostMode : modes.CodeOfNumber(mode).value_or(mode);
    record[KL::kBrightness] = BoundLevel(lighting.brightness);
    record[KL::kSpeed] = static_cast<uint8_t>(KL::kMaxLevel - BoundLevel(lighting.speed));
    record[KL::kDirection] = lighting.direction;
    record[KL::kMultiColour] = lighting.multiColour;
    record[KL::kRed] = lighting.red;
    record[KL::kGreen] = lighting.green;
    record[KL::kBlue] = lighting.blue;
    record[KL::kCleared] = 0;
    record[KL::kFurther] = lighting.FurtherSetting();
    record[KL::kCustomPage] = static_cast<uint8_t>(lighting.customPage);
    record[KL::kActiveProfile] = recordByte0;
    return record;
}

int KeyboardSettings::WriteSystemSettings(CCommandChannel& channel, int profile,
                                          uint8_t recordByte0, const LightingState& lighting,
                                          const KeyboardSystemStages& stages,
                                          const BuiltInEffectList& modes) {
    if (!HasRecord()) {
        return kCommandNoAnswer;
    }
    const KeyboardSettingsRecord record = BuildRecord(recordByte0, lighting, stages, modes);
    const auto offset = static_cast<uint16_t>(std::clamp(profile, 0, 255) * KL::kRecordStride);
    return WriteInTransfer(channel, [&] { return channel.WriteConfig(record, offset); });
}

void KeyboardSettings::SetActiveProfile(uint8_t profile) {
    std::lock_guard lock(mutex);
    deviceState.profile = profile;
}

void KeyboardSettings::SetOnDeviceSetting(uint8_t setting) {
    std::lock_guard lock(mutex);
    settingsRecord[KL::kOnDeviceSetting] = setting;
}

KeyboardSettingsRecord KeyboardSettings::Record() const {
    std::lock_guard lock(mutex);
    return settingsRecord;
}

bool KeyboardSettings::HasRecord() const {
    std::lock_guard lock(mutex);
    return recordRead;
}

KeyboardDeviceState KeyboardSettings::DeviceState() const {
    std::lock_guard lock(mutex);
    return deviceState;
}

KeyboardDeviceState KeyboardSettings::PreviousState() const {
    std::lock_guard lock(mutex);
    return previousState;
}
