#pragma once
// The Linux back end of the audio configuration interface: the headset's USB sound card through
// its mixer, and the equaliser as a PipeWire filter chain where PipeWire runs. One playback and
// one recording device stand for the card; microphone and monitoring levels, switches and
// ranges are the mixer's. Surround, room and voice effects have no back end here, nor has the
// equaliser without PipeWire: "GetSupportFeature" says so and their properties are refused.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/headset/AudioConfLib.h"
#include "devices/headset/HeadsetMixer.h"
#include "devices/headset/PipeWireEqualiser.h"

class LinuxAudioConfLib : public IAudioConfLib {
public:
    static constexpr int kFailure = -1;

    // `equaliser` may be null: no equaliser then.
    LinuxAudioConfLib(std::unique_ptr<IHeadsetMixer> mixer,
                      std::unique_ptr<PipeWireEqualiser> equaliser);

    int ConfLibInit() override { return 0; }
    int CreateDeviceList() override { return 0; }
    int GetDeviceCount(int flow, int& count) override;
    int GetDeviceById(int flow, int index, AudioDeviceInfo& info) override;
    int PropertyControl(AudioDeviceInfo device, const wchar_t* property, uint8_t** value,
                        uint8_t** second, int access) override;

    // The comma-separated feature text: fields 1 (equaliser), 5 (voice changer) and 7
    // (monitoring) are what the device reads.
    std::string SupportFeature() const;

private:
    int Read(const std::wstring& name, int channel, AudioValue::Buffer& value);
    int Write(const std::wstring& name, int channel, const AudioValue::Buffer& value);
    int EqualiserProperty(const std::wstring& name, AudioValue::Buffer& value, int access);

    std::unique_ptr<IHeadsetMixer> mixer;
    std::unique_ptr<PipeWireEqualiser> equaliser;
    PipeWireEqualiser::Bands bands{};
    bool equaliserOn = false;
};

namespace HeadsetSoundCard {

// The number of the first sound card whose "usbid" under `procAsound` (/proc/asound) names one
// of the vendor:product pairs; nullopt when none does.
std::optional<int> FindUsbCard(const std::filesystem::path& procAsound,
                               const std::vector<std::pair<uint16_t, uint16_t>>& ids);

// The vendor:product pairs of the headset rows of the supported-device table.
std::vector<std::pair<uint16_t, uint16_t>> HeadsetUsbIds();

}  // namespace HeadsetSoundCard
