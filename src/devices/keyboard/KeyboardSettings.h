#pragma once
// The keyboard's settings record: read from the keyboard and translated into the program's
// lighting state and system flags, and built back from them for writing. The record last read
// is what writes start from, so bytes the program does not understand go back unchanged.
// Guarded by one lock: the synchronisation threads update it from the keyboard's events.

#include <array>
#include <cstdint>
#include <mutex>

#include "devices/keyboard/KeyboardLayout.h"
#include "lighting/LightingTypes.h"
#include "profiles/ProfileRecords.h"
#include "protocol/CCommandChannel.h"

class BuiltInEffectList;

using KeyboardSettingsRecord = std::array<uint8_t, KeyboardLayout::kRecordSize>;

// The state the keyboard last reported: its active profile and its lighting bytes.
struct KeyboardDeviceState {
    uint8_t profile = 0;
    LightingState lighting;
    bool operator==(const KeyboardDeviceState&) const = default;
};

// What one read of the settings found.
struct KeyboardSettingsRead {
    // False when the keyboard could not be read (channel closed, a read failed): nothing below
    // is the keyboard's, and the state held was left as it was.
    bool read = false;
    int activeProfile = 0;
    LightingState lighting;  // the program's mode kept when the keyboard runs a host mode
    bool modeChanged = false;
    uint16_t key6Flag = 0;
    uint16_t winLock = 0;
    uint16_t wFlag = 0;
    uint16_t pollingRate = 0;
};

class KeyboardSettings {
public:
    // Reads the active profile number and its record and translates it. `current` is the
    // program's lighting state; its mode stays when the record says the host drives the lights.
    // Clears the channel's sync flag. When the channel is closed or a read fails, the record
    // and state read before are kept: a record of zeros is never taken for the keyboard's.
    KeyboardSettingsRead ReadSettings(CCommandChannel& channel, const BuiltInEffectList& modes,
                                      const LightingState& current);

    // The record a write would send: the last record read with the program's values in.
    KeyboardSettingsRecord BuildRecord(uint8_t recordByte0, const LightingState& lighting,
                                       const KeyboardSystemStages& stages,
                                       const BuiltInEffectList& modes) const;
    // Writes BuildRecord's record at profile n's place in one transfer. Only a record read from
    // the keyboard is written back, so its bytes the program does not know stay the keyboard's:
    // before the first successful read, and with the channel closed, nothing is sent and the
    // result is kCommandNoAnswer. Otherwise the first failing result or 1.
    int WriteSystemSettings(CCommandChannel& channel, int profile, uint8_t recordByte0,
                            const LightingState& lighting, const KeyboardSystemStages& stages,
                            const BuiltInEffectList& modes);

    // Events from the keyboard: the active profile (low nibble) and the on-device setting.
    void SetActiveProfile(uint8_t profile);
    void SetOnDeviceSetting(uint8_t setting);

    KeyboardSettingsRecord Record() const;
    // True once a record was read from the keyboard.
    bool HasRecord() const;
    KeyboardDeviceState DeviceState() const;
    KeyboardDeviceState PreviousState() const;

private:
    mutable std::mutex mutex;
    KeyboardSettingsRecord settingsRecord{};
    bool recordRead = false;
    KeyboardDeviceState deviceState;
    KeyboardDeviceState previousState;
};
