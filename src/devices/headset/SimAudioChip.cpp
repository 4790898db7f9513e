#include "devices/headset/SimAudioChip.h"

#include <cstring>

namespace P = AudioProperty;

namespace {

constexpr size_t kMaxWritesKept = 4096;

struct LevelNames {
    const wchar_t* level;
    const wchar_t* scalar;
    double minDb;
    double maxDb;
};

constexpr LevelNames kLevels[] = {
    {P::kVolume, P::kVolumeScalar, SimAudioChip::kMicMinDb, SimAudioChip::kMicMaxDb},
    {P::kAAVolume, P::kAAVolumeScalar, SimAudioChip::kMonitorMinDb, SimAudioChip::kMonitorMaxDb},
};

AudioValue::Buffer IntBuffer(int32_t value) {
    AudioValue::Buffer buffer{};
    AudioValue::PutInt32(buffer, value);
    return buffer;
}

AudioValue::Buffer TextBuffer(double value) {
    AudioValue::Buffer buffer{};
    AudioValue::PutText(buffer, std::to_string(value));
    return buffer;
}

AudioValue::Buffer FloatBuffer(float value) {
    AudioValue::Buffer buffer{};
    AudioValue::PutFloat(buffer, value);
    return buffer;
}

}  // namespace

SimAudioChip::SimAudioChip() {
    const auto set = [this](int flow, const wchar_t* name, int32_t channel,
                            const AudioValue::Buffer& value) {
        values[{flow, name, channel}] = value;
    };
    set(kAudioPlayback, P::kEnableEq, P::kAllChannels, IntBuffer(0));
    for (const wchar_t* slider : P::kEqSlider) {
        set(kAudioPlayback, slider, P::kAllChannels, IntBuffer(0));
    }
    set(kAudioPlayback, P::kEnableRoom, P::kAllChannels, IntBuffer(0));
    set(kAudioPlayback, P::kRoomEnvironment, P::kAllChannels, IntBuffer(0));
    set(kAudioPlayback, P::kRoomSize, P::kAllChannels, IntBuffer(0));
    set(kAudioRecording, P::kMaxVol, P::kAllChannels, TextBuffer(kMicMaxDb));
    set(kAudioRecording, P::kMinVol, P::kAllChannels, TextBuffer(kMicMinDb));
    set(kAudioRecording, P::kVolStep, P::kAllChannels, TextBuffer(kMicStepDb));
    set(kAudioRecording, P::kAAMaxVol, P::kAllChannels, TextBuffer(kMonitorMaxDb));
    set(kAudioRecording, P::kAAMinVol, P::kAllChannels, TextBuffer(kMonitorMinDb));
    set(kAudioRecording, P::kAAVolStep, P::kAllChannels, TextBuffer(kMonitorStepDb));
    set(kAudioRecording, P::kVolumeScalar, P::kAllChannels, FloatBuffer(0.5f));
    set(kAudioRecording, P::kAAVolumeScalar, P::kFirstChannel, FloatBuffer(0.3f));
    set(kAudioRecording, P::kMute, P::kAllChannels, IntBuffer(0));
    set(kAudioRecording, P::kAAMute, P::kAllChannels, IntBuffer(1));
    set(kAudioRecording, P::kEnableMagicVoice, P::kAllChannels, IntBuffer(0));
    set(kAudioRecording, P::kMagicVoiceSelection, P::kAllChannels, IntBuffer(0));
    set(kAudioRecording, P::kEnableMicEcho, P::kAllChannels, IntBuffer(1));
}

int SimAudioChip::ConfLibInit() {
    std::lock_guard lock(mutex);
    return initFails ? kFailure : 0;
}

int SimAudioChip::CreateDeviceList() {
    return 0;
}

int SimAudioChip::GetDeviceCount(int flow, int& count) {
    std::lock_guard lock(mutex);
    count = flow == kAudioPlayback ? playbackCount : recordingCount;
    return 0;
}

int SimAudioChip::GetDeviceById(int flow, int index, AudioDeviceInfo& info) {
    std::lock_guard lock(mutex);
    const int count = flow == kAudioPlayback ? playbackCount : recordingCount;
    if (index < 0 || index >= count) {
        return kFailure;
    }
    info = AudioDeviceInfo::HeadsetDevice(flow, index);
    return 0;
}

int SimAudioChip::PropertyControl(AudioDeviceInfo device, const wchar_t* property, uint8_t** value,
                                  uint8_t** second, int access) {
    if (property == nullptr || value == nullptr || *value == nullptr) {
        return kFailure;
    }
    const int flow = device.words[AudioDeviceInfo::kFlow];
    int32_t channel = P::kAllChannels;
    if (second != nullptr && *second != nullptr) {
        std::memcpy(&channel, *second, sizeof channel);
        // The surround words 4, -1, 0 select no channel.
        if (channel == P::kSurroundWords[0]) {
            channel = P::kAllChannels;
        }
    }
    std::lock_guard lock(mutex);
    const std::wstring name = property;
    if (failing.count({name, access}) != 0) {
        return kFailure;
    }
    AudioValue::Buffer buffer{};
    std::memcpy(buffer.data(), *value, buffer.size());
    if (access == kPropertyWrite) {
        return Store({flow, name, channel}, buffer);
    }
    int result = 0;
    if (name == P::kSupportFeature) {
        AudioValue::PutText(buffer, supportFeature);
    } else {
        result = Read({flow, name, channel}, buffer);
    }
    if (result == 0) {
        std::memcpy(*value, buffer.data(), buffer.size());
    }
    return result;
}

int SimAudioChip::Read(const Key& key, AudioValue::Buffer& out) const {
    const auto& [flow, name, channel] = key;
    for (const LevelNames& level : kLevels) {
        const bool isLevel = name == level.level;
        if (!isLevel && name != level.scalar) {
            continue;
        }
        // Levels and scalars are read back as text, as the chip reports them.
        const auto stored = values.find({flow, level.scalar, channel});
        if (stored == values.end()) {
            return kFailure;
        }
        const double scalar = AudioValue::Float(stored->second);
        out = TextBuffer(isLevel ? level.minDb + scalar * (level.maxDb - level.minDb) : scalar);
        return 0;
    }
    const auto stored = values.find(key);
    if (stored == values.end()) {
        return kFailure;
    }
    out = stored->second;
    return 0;
}

int SimAudioChip::Store(const Key& key, const AudioValue::Buffer& in) {
    const auto& [flow, name, channel] = key;
    for (const LevelNames& level : kLevels) {
        if (name == level.scalar) {
            const float scalar = AudioValue::Float(in);
            if (!(scalar >= 0.0f && scalar <= 1.0f)) {
                return kFailure;
            }
        }
    }
    values[key] = in;
    if (writes.size() == kMaxWritesKept) {
        writes.erase(writes.begin());
    }
    writes.push_back({flow, name, channel, in});
    return 0;
}

void SimAudioChip::FailProperty(const std::wstring& property, int access, bool fail) {
    std::lock_guard lock(mutex);
    if (fail) {
        failing.insert({property, access});
    } else {
        failing.erase({property, access});
    }
}

void SimAudioChip::FailInit(bool fail) {
    std::lock_guard lock(mutex);
    initFails = fail;
}

void SimAudioChip::SetDeviceCounts(int playback, int recording) {
    std::lock_guard lock(mutex);
    playbackCount = playback;
    recordingCount = recording;
}

void SimAudioChip::SetSupportFeature(const std::string& text) {
    std::lock_guard lock(mutex);
    supportFeature = text;
}

void SimAudioChip::Forget(int flow, const std::wstring& property) {
    std::lock_guard lock(mutex);
    std::erase_if(values, [&](const auto& entry) {
        return std::get<0>(entry.first) == flow && std::get<1>(entry.first) == property;
    });
}

std::optional<int32_t> SimAudioChip::Int32(int flow, const std::wstring& property,
                                           int32_t channel) const {
    std::lock_guard lock(mutex);
    const auto stored = values.find({flow, property, channel});
    if (stored == values.end()) {
        return std::nullopt;
    }
    return AudioValue::Int32(stored->second);
}

std::optional<float> SimAudioChip::Scalar(int flow, const std::wstring& property,
                                          int32_t channel) const {
    std::lock_guard lock(mutex);
    const auto stored = values.find({flow, property, channel});
    if (stored == values.end()) {
        return std::nullopt;
    }
    return AudioValue::Float(stored->second);
}

std::vector<SimAudioChip::Write> SimAudioChip::Writes() const {
    std::lock_guard lock(mutex);
    return writes;
}

void SimAudioChip::ClearWrites() {
    std::lock_guard lock(mutex);
    writes.clear();
}
