#pragma once
// A simulated headset audio chip behind the audio configuration interface: one playback and one
// recording device, every property the headset uses held per device and channel, levels that
// follow their scalar in dB, and failures on request. Thread-safe.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "devices/headset/AudioConfLib.h"

class SimAudioChip : public IAudioConfLib {
public:
    // The level ranges it reports, in dB.
    static constexpr double kMicMinDb = -12.0;
    static constexpr double kMicMaxDb = 30.0;
    static constexpr double kMicStepDb = 0.375;
    static constexpr double kMonitorMinDb = -32.0;
    static constexpr double kMonitorMaxDb = 12.0;
    static constexpr double kMonitorStepDb = 0.5;
    static constexpr int kFailure = -1;

    struct Write {
        int flow = 0;
        std::wstring property;
        int32_t channel = 0;
        AudioValue::Buffer value{};
    };

    SimAudioChip();

    int ConfLibInit() override;
    int CreateDeviceList() override;
    int GetDeviceCount(int flow, int& count) override;
    int GetDeviceById(int flow, int index, AudioDeviceInfo& info) override;
    int PropertyControl(AudioDeviceInfo device, const wchar_t* property, uint8_t** value,
                        uint8_t** second, int access) override;

    // Failures on request: one property's reads or writes, initialisation, the device lists.
    void FailProperty(const std::wstring& property, int access, bool fail = true);
    void FailInit(bool fail);
    void SetDeviceCounts(int playback, int recording);
    // The comma-separated feature text both endpoints report.
    void SetSupportFeature(const std::string& text);
    // Removes a property, so that reading it fails as on a chip without it.
    void Forget(int flow, const std::wstring& property);

    // What the chip holds; nullopt when it holds nothing for the property (channel: the second
    // buffer's selector; properties written without one are held at kAllChannels).
    std::optional<int32_t> Int32(int flow, const std::wstring& property,
                                 int32_t channel = AudioProperty::kAllChannels) const;
    std::optional<float> Scalar(int flow, const std::wstring& property, int32_t channel) const;
    std::vector<Write> Writes() const;
    void ClearWrites();

private:
    using Key = std::tuple<int, std::wstring, int32_t>;

    int Read(const Key& key, AudioValue::Buffer& out) const;
    int Store(const Key& key, const AudioValue::Buffer& in);

    mutable std::mutex mutex;
    std::map<Key, AudioValue::Buffer> values;
    std::set<std::pair<std::wstring, int>> failing;
    std::vector<Write> writes;
    std::string supportFeature = "1,1,1,1,1,1,1";
    bool initFails = false;
    int playbackCount = 1;
    int recordingCount = 1;
};
