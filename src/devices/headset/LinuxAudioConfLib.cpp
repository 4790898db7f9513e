#include "devices/headset/LinuxAudioConfLib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "devices/headset/AlsaHeadsetMixer.h"
#include "hid/UsbDeviceTables.h"
#include "platform/DebugLog.h"

namespace P = AudioProperty;

namespace {

struct LevelNames {
    MixerLevel level;
    const wchar_t* current;
    const wchar_t* scalar;
    const wchar_t* mute;
    const wchar_t* maximum;
    const wchar_t* minimum;
    const wchar_t* step;
};

constexpr LevelNames kLevels[] = {
    {MixerLevel::Microphone, P::kVolume, P::kVolumeScalar, P::kMute, P::kMaxVol, P::kMinVol,
     P::kVolStep},
    {MixerLevel::Monitoring, P::kAAVolume, P::kAAVolumeScalar, P::kAAMute, P::kAAMaxVol,
     P::kAAMinVol, P::kAAVolStep},
};

void PutNumber(AudioValue::Buffer& buffer, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    AudioValue::PutText(buffer, text);
}

}  // namespace

LinuxAudioConfLib::LinuxAudioConfLib(std::unique_ptr<IHeadsetMixer> headsetMixer,
                                     std::unique_ptr<PipeWireEqualiser> pipeWireEqualiser)
    : mixer(std::move(headsetMixer)), equaliser(std::move(pipeWireEqualiser)) {}

std::string LinuxAudioConfLib::SupportFeature() const {
    // Fields: equaliser, surround, room effect, microphone level, voice changer, noise
    // cancelling, monitoring.
    const bool mic = mixer->Has(MixerLevel::Microphone);
    const bool monitor = mixer->Has(MixerLevel::Monitoring);
    return std::string(equaliser ? "1" : "0") + ",0,0," + (mic ? "1" : "0") + ",0,0," +
           (monitor ? "1" : "0");
}

int LinuxAudioConfLib::GetDeviceCount(int flow, int& count) {
    count = flow == kAudioPlayback || mixer->Has(MixerLevel::Microphone) ? 1 : 0;
    return 0;
}

int LinuxAudioConfLib::GetDeviceById(int flow, int index, AudioDeviceInfo& info) {
    int count = 0;
    GetDeviceCount(flow, count);
    if (index < 0 || index >= count) {
        return kFailure;
    }
    info = AudioDeviceInfo::HeadsetDevice(flow, index);
    return 0;
}

int LinuxAudioConfLib::PropertyControl(AudioDeviceInfo device, const wchar_t* property,
                                       uint8_t** value, uint8_t** second, int access) {
    if (property == nullptr || value == nullptr || *value == nullptr) {
        return kFailure;
    }
    int32_t channel = P::kAllChannels;
    if (second != nullptr && *second != nullptr) {
        std::memcpy(&channel, *second, sizeof channel);
    }
    const std::wstring name = property;
    AudioValue::Buffer buffer{};
    std::memcpy(buffer.data(), *value, buffer.size());
    if (name == P::kSupportFeature && access == kPropertyRead) {
        AudioValue::PutText(buffer, SupportFeature());
        std::memcpy(*value, buffer.data(), buffer.size());
        return 0;
    }
    if (device.words[AudioDeviceInfo::kFlow] == kAudioPlayback) {
        const int result = EqualiserProperty(name, buffer, access);
        if (result == 0 && access == kPropertyRead) {
            std::memcpy(*value, buffer.data(), buffer.size());
        }
        return result;
    }
    if (access == kPropertyWrite) {
        return Write(name, channel, buffer);
    }
    const int result = Read(name, channel, buffer);
    if (result == 0) {
        std::memcpy(*value, buffer.data(), buffer.size());
    }
    return result;
}

int LinuxAudioConfLib::EqualiserProperty(const std::wstring& name, AudioValue::Buffer& value,
                                         int access) {
    if (!equaliser) {
        return kFailure;
    }
    const bool write = access == kPropertyWrite;
    if (name == P::kEnableEq) {
        if (write) {
            equaliserOn = AudioValue::Int32(value) != 0;
        } else {
            AudioValue::PutInt32(value, equaliserOn ? 1 : 0);
        }
        return 0;
    }
    for (size_t band = 0; band < bands.size(); ++band) {
        if (name != P::kEqSlider[band]) {
            continue;
        }
        if (!write) {
            AudioValue::PutInt32(value, bands[band]);
            return 0;
        }
        bands[band] = AudioValue::Int32(value);
        // The bands are written in order: the last one completes a setting, which then goes to
        // the filter chain in one restart rather than ten.
        if (band + 1 == bands.size()) {
            PipeWireEqualiser::Bands heard{};
            if (equaliserOn) {
                heard = bands;
            }
            return equaliser->Apply(heard) ? 0 : kFailure;
        }
        return 0;
    }
    return kFailure;
}

int LinuxAudioConfLib::Read(const std::wstring& name, int channel, AudioValue::Buffer& value) {
    for (const LevelNames& names : kLevels) {
        if (!mixer->Has(names.level)) {
            continue;
        }
        const std::optional<MixerRange> range = mixer->Range(names.level);
        if (name == names.mute) {
            const std::optional<bool> muted = mixer->Muted(names.level);
            if (!muted) {
                return kFailure;
            }
            AudioValue::PutInt32(value, *muted ? 1 : 0);
            return 0;
        }
        if (!range) {
            continue;
        }
        if ((name == names.maximum || name == names.minimum || name == names.step) &&
            !range->hasDecibels) {
            return kFailure;
        }
        if (name == names.maximum || name == names.minimum) {
            PutNumber(value, name == names.maximum ? range->maximumDb : range->minimumDb);
            return 0;
        }
        if (name == names.step) {
            const long steps = std::max(range->maximum - range->minimum, 1L);
            PutNumber(value, (range->maximumDb - range->minimumDb) / static_cast<double>(steps));
            return 0;
        }
        if (name == names.current) {
            const std::optional<double> decibels = mixer->Decibels(names.level, channel);
            if (!decibels) {
                return kFailure;
            }
            PutNumber(value, *decibels);
            return 0;
        }
        if (name == names.scalar) {
            const std::optional<long> raw = mixer->Raw(names.level, channel);
            if (!raw || range->maximum <= range->minimum) {
                return kFailure;
            }
            PutNumber(value, static_cast<double>(*raw - range->minimum) /
                                 static_cast<double>(range->maximum - range->minimum));
            return 0;
        }
    }
    return kFailure;
}

int LinuxAudioConfLib::Write(const std::wstring& name, int channel,
                             const AudioValue::Buffer& value) {
    for (const LevelNames& names : kLevels) {
        if (!mixer->Has(names.level)) {
            continue;
        }
        if (name == names.mute) {
            return mixer->SetMuted(names.level, AudioValue::Int32(value) != 0) ? 0 : kFailure;
        }
        if (name != names.scalar) {
            continue;
        }
        const float scalar = AudioValue::Float(value);
        const std::optional<MixerRange> range = mixer->Range(names.level);
        if (!range || !(scalar >= 0.0f && scalar <= 1.0f)) {
            return kFailure;
        }
        const long raw = range->minimum +
                         std::lround(scalar * static_cast<double>(range->maximum - range->minimum));
        return mixer->SetRaw(names.level, raw, channel) ? 0 : kFailure;
    }
    // The effects, the equaliser and surround have no back end here.
    return kFailure;
}

namespace HeadsetSoundCard {

std::optional<int> FindUsbCard(const std::filesystem::path& procAsound,
                               const std::vector<std::pair<uint16_t, uint16_t>>& ids) {
    std::error_code error;
    std::vector<int> cards;
    for (const auto& entry : std::filesystem::directory_iterator(procAsound, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) != 0 || name.size() == 4 ||
            !std::all_of(name.begin() + 4, name.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::ifstream in(entry.path() / "usbid");
        std::string text;
        unsigned vendor = 0;
        unsigned product = 0;
        if (!std::getline(in, text) ||
            std::sscanf(text.c_str(), "%4x:%4x", &vendor, &product) != 2) {
            continue;
        }
        const std::pair<uint16_t, uint16_t> id{static_cast<uint16_t>(vendor),
                                               static_cast<uint16_t>(product)};
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            cards.push_back(std::atoi(name.c_str() + 4));
        }
    }
    if (cards.empty()) {
        return std::nullopt;
    }
    return *std::min_element(cards.begin(), cards.end());
}

std::vector<std::pair<uint16_t, uint16_t>> HeadsetUsbIds() {
    std::vector<std::pair<uint16_t, uint16_t>> ids;
    for (const UsbDeviceEntry& row : UsbDeviceTable()) {
        const std::pair<uint16_t, uint16_t> id{row.vid, row.pid};
        if (row.deviceKind == kKindHeadset && row.vid != 0 &&
            std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

}  // namespace HeadsetSoundCard

std::shared_ptr<IAudioConfLib> MakeLinuxAudioConfLib() {
    // MOSKERAL_PROC_ASOUND points the search at another tree (tests, manual checks).
    const char* root = std::getenv("MOSKERAL_PROC_ASOUND");
    const std::optional<int> card = HeadsetSoundCard::FindUsbCard(
        root != nullptr ? root : "/proc/asound", HeadsetSoundCard::HeadsetUsbIds());
    if (!card) {
        return nullptr;
    }
    std::unique_ptr<IHeadsetMixer> mixer = AlsaHeadsetMixer::Open("hw:" + std::to_string(*card));
    if (!mixer) {
        DebugLog::Write("headset sound card " + std::to_string(*card) + ": no usable mixer");
        return nullptr;
    }
    std::unique_ptr<PipeWireEqualiser> equaliser;
    if (PipeWireEqualiser::PipeWireRuns()) {
        equaliser = std::make_unique<PipeWireEqualiser>(PipeWireEqualiser::DefaultConfigFile(),
                                                        &PipeWireEqualiser::RunDetached);
    }
    return std::make_shared<LinuxAudioConfLib>(std::move(mixer), std::move(equaliser));
}
