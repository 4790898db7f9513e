#include "devices/headset/HeadsetAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/DebugLog.h"

namespace P = AudioProperty;

namespace {

constexpr int32_t kAll[] = {P::kAllChannels};
constexpr int32_t kFirst[] = {P::kFirstChannel};
constexpr int kLevelMax = 100;
// Fields of "GetSupportFeature", counted from 1.
constexpr size_t kFeatureFields = 7;
constexpr size_t kEqualiserField = 1;
constexpr size_t kVoiceField = 5;
constexpr size_t kMonitoringField = 7;

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

bool FieldOn(const std::vector<std::string>& fields, size_t number) {
    return std::atoi(fields[number - 1].c_str()) != 0;
}

}  // namespace

int HeadsetAudio::Property(const AudioDeviceInfo& endpoint, const wchar_t* name, int access,
                           std::optional<int32_t> writeValue, std::span<const int32_t> second) {
    valueBuffer.fill(0);
    secondBuffer.fill(0);
    if (writeValue) {
        AudioValue::PutInt32(valueBuffer, *writeValue);
    }
    for (size_t i = 0; i < second.size(); ++i) {
        std::memcpy(secondBuffer.data() + i * sizeof(int32_t), &second[i], sizeof(int32_t));
    }
    uint8_t* value = valueBuffer.data();
    uint8_t* parameters = secondBuffer.data();
    return library->PropertyControl(endpoint, name, &value, second.empty() ? nullptr : &parameters,
                                    access);
}

int HeadsetAudio::WriteFloat(const AudioDeviceInfo& endpoint, const wchar_t* name, float value,
                             int32_t channel) {
    valueBuffer.fill(0);
    secondBuffer.fill(0);
    AudioValue::PutFloat(valueBuffer, value);
    std::memcpy(secondBuffer.data(), &channel, sizeof channel);
    uint8_t* buffer = valueBuffer.data();
    uint8_t* parameters = secondBuffer.data();
    return library->PropertyControl(endpoint, name, &buffer, &parameters, kPropertyWrite);
}

bool HeadsetAudio::Initialise() {
    available = false;
    if (LoadConfLib(library) != 1) {
        return false;
    }
    if (library->ConfLibInit() != 0) {
        DebugLog::Write("ConfLibInit called failed!");
    }
    library->CreateDeviceList();
    int playback = 0;
    library->GetDeviceCount(kAudioPlayback, playback);
    if (playback <= 0 || !ChooseEndpoints()) {
        return false;
    }
    available = true;
    ReadFeatures();
    ReadInitialValues();
    ReadRanges();
    return true;
}

bool HeadsetAudio::ChooseEndpoints() {
    int playback = 0;
    int recording = 0;
    library->GetDeviceCount(kAudioPlayback, playback);
    library->GetDeviceCount(kAudioRecording, recording);
    bool found = false;
    for (const int32_t type :
         {kAudioTypeSpeakers, kAudioTypeHeadphones, kAudioTypeLineOut, kAudioTypeDigital}) {
        for (int index = 0; index < playback && !found; ++index) {
            AudioDeviceInfo info;
            if (library->GetDeviceById(kAudioPlayback, index, info) == 0 && info.Type() == type &&
                info.State() == 1) {
                render = info;
                found = true;
            }
        }
    }
    for (int index = 0; index < recording; ++index) {
        AudioDeviceInfo info;
        if (library->GetDeviceById(kAudioRecording, index, info) == 0 &&
            info.Type() == kAudioTypeMicrophone) {
            capture = info;
            break;
        }
    }
    return found;
}

void HeadsetAudio::ReadFeatures() {
    const auto read = [this](const AudioDeviceInfo& endpoint) -> std::vector<std::string> {
        if (Property(endpoint, P::kSupportFeature, kPropertyRead, std::nullopt) != 0) {
            return {};
        }
        std::vector<std::string> fields = SplitFields(AudioValue::TextOf(valueBuffer));
        if (fields.size() < kFeatureFields) {
            DebugLog::Write("UpdateAPOAvailable failed!");
            return {};
        }
        return fields;
    };
    if (const auto fields = read(render); !fields.empty()) {
        features.equaliser = FieldOn(fields, kEqualiserField);
    }
    if (const auto fields = read(capture); !fields.empty()) {
        features.voice = FieldOn(fields, kVoiceField);
        features.monitoring = FieldOn(fields, kMonitoringField);
    }
}

void HeadsetAudio::ReadInitialValues() {
    // The reads fill the chip's cache; their values matter only through the ranges below.
    Property(capture, P::kVolume, kPropertyRead, std::nullopt, kAll);
    Property(render, P::kEnableEq, kPropertyRead, std::nullopt);
    for (const wchar_t* slider : P::kEqSlider) {
        Property(render, slider, kPropertyRead, std::nullopt);
    }
    for (const wchar_t* name : {P::kEnableRoom, P::kRoomEnvironment, P::kRoomSize}) {
        Property(render, name, kPropertyRead, std::nullopt);
    }
    Property(capture, P::kMute, kPropertyRead, std::nullopt);
    Property(capture, P::kVolumeScalar, kPropertyRead, std::nullopt, kAll);
    Property(capture, P::kAAVolume, kPropertyRead, std::nullopt, kFirst);
    Property(capture, P::kAAMute, kPropertyRead, std::nullopt);
    Property(capture, P::kAAVolumeScalar, kPropertyRead, std::nullopt, kFirst);
    Property(capture, P::kEnableMagicVoice, kPropertyRead, std::nullopt);
    Property(capture, P::kMagicVoiceSelection, kPropertyRead, std::nullopt);

    surround = 0;
    if (Property(render, P::kSurround, kPropertyRead, std::nullopt, P::kSurroundWords) == 0) {
        surround = AudioValue::Int32(valueBuffer);
    } else {
        Property(render, P::kSurround, kPropertyWrite, 0, P::kSurroundWords);
    }
    ReadOrWriteZero(capture, P::kEnableNoiseCancel);
}

void HeadsetAudio::ReadOrWriteZero(const AudioDeviceInfo& endpoint, const wchar_t* name,
                                   std::span<const int32_t> second) {
    if (Property(endpoint, name, kPropertyRead, std::nullopt, second) != 0) {
        Property(endpoint, name, kPropertyWrite, 0, second);
    }
}

std::optional<double> HeadsetAudio::ReadNumber(const AudioDeviceInfo& endpoint, const wchar_t* name,
                                               std::span<const int32_t> second) {
    if (Property(endpoint, name, kPropertyRead, std::nullopt, second) != 0) {
        return std::nullopt;
    }
    return AudioValue::Number(valueBuffer);
}

void HeadsetAudio::ReadLevel(HeadsetLevel& level, const wchar_t* maximum, const wchar_t* minimum,
                             const wchar_t* step, const wchar_t* reading, const wchar_t* mute,
                             const wchar_t* scalar, int32_t channel, bool rangeRequired) {
    const int32_t selector[] = {channel};
    const auto text = [](std::optional<double> number) {
        return number ? AudioValue::LevelText(*number) : std::string();
    };
    const std::optional<double> top = ReadNumber(capture, maximum);
    level.rangeShown = top.has_value() || !rangeRequired;
    level.maximum = text(top);
    level.minimum = text(ReadNumber(capture, minimum));
    level.step = text(ReadNumber(capture, step));
    level.current = text(ReadNumber(capture, reading, selector));
    if (Property(capture, mute, kPropertyRead, std::nullopt) == 0) {
        level.muted = AudioValue::Int32(valueBuffer) != 0;
    }
    if (const std::optional<double> position = ReadNumber(capture, scalar, selector)) {
        level.slider =
            std::clamp(static_cast<int>(std::lround(*position * kLevelMax)), 0, kLevelMax);
    }
}

void HeadsetAudio::ReadRanges() {
    ReadLevel(microphone, P::kMaxVol, P::kMinVol, P::kVolStep, P::kVolume, P::kMute,
              P::kVolumeScalar, P::kAllChannels, false);
    ReadLevel(monitoring, P::kAAMaxVol, P::kAAMinVol, P::kAAVolStep, P::kAAVolume, P::kAAMute,
              P::kAAVolumeScalar, P::kFirstChannel, true);
}

void HeadsetAudio::ApplyBands(const Bands& bands) {
    if (!available) {
        return;
    }
    Property(render, P::kEnableEq, kPropertyWrite, 1);
    for (size_t band = 0; band < bands.size(); ++band) {
        Property(render, P::kEqSlider[band], kPropertyWrite, bands[band]);
    }
}

bool HeadsetAudio::SetLevel(HeadsetLevel& level, const wchar_t* scalar, const wchar_t* reading,
                            int32_t channel, int value) {
    if (value < 0 || value > kLevelMax) {
        return false;
    }
    if (!available) {
        level.slider = value;
        return true;
    }
    if (WriteFloat(capture, scalar, static_cast<float>(value) / kLevelMax, channel) != 0) {
        return false;
    }
    level.slider = value;
    const int32_t selector[] = {channel};
    if (const std::optional<double> now = ReadNumber(capture, reading, selector)) {
        level.current = AudioValue::LevelText(*now);
    }
    return true;
}

bool HeadsetAudio::SetMute(HeadsetLevel& level, const wchar_t* name, bool muted) {
    if (available && Property(capture, name, kPropertyWrite, muted ? 1 : 0) != 0) {
        return false;
    }
    level.muted = muted;
    return true;
}

bool HeadsetAudio::SetMicrophoneLevel(int level) {
    return SetLevel(microphone, P::kVolumeScalar, P::kVolume, P::kAllChannels, level);
}

bool HeadsetAudio::SetMicrophoneMute(bool muted) {
    return SetMute(microphone, P::kMute, muted);
}

bool HeadsetAudio::SetMonitoringLevel(int level) {
    return SetLevel(monitoring, P::kAAVolumeScalar, P::kAAVolume, P::kFirstChannel, level);
}

bool HeadsetAudio::SetMonitoringMute(bool muted) {
    return SetMute(monitoring, P::kAAMute, muted);
}

void HeadsetAudio::SetVoiceChanger(bool enabled) {
    if (!available) {
        return;
    }
    Property(capture, P::kEnableMagicVoice, kPropertyWrite, enabled ? 1 : 0);
    if (enabled) {
        Property(capture, P::kEnableMicEcho, kPropertyWrite, 0);
    }
}

void HeadsetAudio::SetVoiceEffect(int effect) {
    if (!available || effect < 1) {
        return;
    }
    Property(capture, P::kMagicVoiceSelection, kPropertyWrite, effect - 1);
}
