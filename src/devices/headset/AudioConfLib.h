#pragma once
// The headset's audio configuration interface: devices by flow and index, and named properties
// read or written through value buffers. Behind it stand the back ends that really do the work
// here (the simulated chip, the Linux mixer and filter chain); `LoadConfLib` picks one.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

enum AudioFlow : int { kAudioPlayback = 0, kAudioRecording = 1 };

// One audio device as the interface numbers it. Word 2 is the device type, word 4 the state
// (1 active); the other words belong to the back end.
struct AudioDeviceInfo {
    std::array<int32_t, 8> words{};

    static constexpr size_t kType = 2;
    static constexpr size_t kState = 4;
    static constexpr size_t kIndex = 0;  // the back end's own number of the device
    static constexpr size_t kFlow = 1;

    // An active headset device: headphones for playback, a microphone for recording.
    static AudioDeviceInfo HeadsetDevice(int flow, int index);

    int32_t Type() const { return words[kType]; }
    int32_t State() const { return words[kState]; }
    bool operator==(const AudioDeviceInfo&) const = default;
};

// Device types the endpoint choice looks for.
enum AudioDeviceType : int32_t {
    kAudioTypeSpeakers = 1,
    kAudioTypeMicrophone = 2,
    kAudioTypeDigital = 4,
    kAudioTypeLineOut = 7,
    kAudioTypeHeadphones = 12,
};

enum AudioPropertyAccess : int { kPropertyRead = 0, kPropertyWrite = 1 };

class IAudioConfLib {
public:
    static constexpr size_t kBufferSize = 1024;

    virtual ~IAudioConfLib() = default;
    // 0 on success.
    virtual int ConfLibInit() = 0;
    virtual int CreateDeviceList() = 0;
    virtual int GetDeviceCount(int flow, int& count) = 0;
    virtual int GetDeviceById(int flow, int index, AudioDeviceInfo& info) = 0;
    // `value` points at a kBufferSize buffer pointer; `second` at the second buffer pointer, or
    // is null. `access` is kPropertyRead or kPropertyWrite. 0 on success.
    virtual int PropertyControl(AudioDeviceInfo device, const wchar_t* property, uint8_t** value,
                                uint8_t** second, int access) = 0;
};

namespace AudioProperty {

// Render endpoint.
inline constexpr const wchar_t* kEnableEq = L"Enable_EQ_GFX";
inline constexpr const wchar_t* kEqSlider[10] = {
    L"EQ_Slider1", L"EQ_Slider2", L"EQ_Slider3", L"EQ_Slider4", L"EQ_Slider5",
    L"EQ_Slider6", L"EQ_Slider7", L"EQ_Slider8", L"EQ_Slider9", L"EQ_Slider10"};
inline constexpr const wchar_t* kEnableRoom = L"Enable_RFX_GFX";
inline constexpr const wchar_t* kRoomEnvironment = L"RFX_ENVIRONMENT";
inline constexpr const wchar_t* kRoomSize = L"RFX_ROOMSIZE";
inline constexpr const wchar_t* kSurround = L"VirtualSurroundEffectControl";
// Capture endpoint.
inline constexpr const wchar_t* kMaxVol = L"GetMaxVol";
inline constexpr const wchar_t* kMinVol = L"GetMinVol";
inline constexpr const wchar_t* kVolStep = L"GetVolStep";
inline constexpr const wchar_t* kVolume = L"VolumeControl";
inline constexpr const wchar_t* kVolumeScalar = L"VolumeScalarControl";
inline constexpr const wchar_t* kMute = L"MuteControl";
inline constexpr const wchar_t* kAAMaxVol = L"GetAAMaxVol";
inline constexpr const wchar_t* kAAMinVol = L"GetAAMinVol";
inline constexpr const wchar_t* kAAVolStep = L"GetAAVolStep";
inline constexpr const wchar_t* kAAVolume = L"AAVolumeControl";
inline constexpr const wchar_t* kAAVolumeScalar = L"AAVolumeScalarControl";
inline constexpr const wchar_t* kAAMute = L"AAMuteControl";
inline constexpr const wchar_t* kEnableMagicVoice = L"Enable_MAGICVOICE";
inline constexpr const wchar_t* kMagicVoiceSelection = L"MagicVoice_Selection";
inline constexpr const wchar_t* kEnableMicEcho = L"Enable_MICECHO";
inline constexpr const wchar_t* kEnableNoiseCancel = L"Enable_ENC_LFX";
inline constexpr const wchar_t* kNoiseCalibration = L"ENC_SELFCALIB";
// Both endpoints: comma-separated text of what the back end can do.
inline constexpr const wchar_t* kSupportFeature = L"GetSupportFeature";

// Channel selectors of the second buffer.
inline constexpr int32_t kAllChannels = -1;
inline constexpr int32_t kFirstChannel = 0;
// The surround read's parameter words.
inline constexpr std::array<int32_t, 3> kSurroundWords = {4, -1, 0};

}  // namespace AudioProperty

// The value encodings of the property buffers.
namespace AudioValue {

using Buffer = std::array<uint8_t, IAudioConfLib::kBufferSize>;

void PutInt32(Buffer& buffer, int32_t value);
int32_t Int32(const Buffer& buffer);
void PutFloat(Buffer& buffer, float value);
float Float(const Buffer& buffer);
// Text as the back end writes it: a decimal number, NUL-terminated.
void PutText(Buffer& buffer, const std::string& text);
// The decimal number at the start of the text; nullopt when there is none or the text is not
// terminated inside the buffer.
std::optional<double> Number(const Buffer& buffer);
std::string TextOf(const Buffer& buffer);
// "%.2f", as levels and ranges are shown.
std::string LevelText(double value);

}  // namespace AudioValue

// Which back end LoadConfLib hands out. A test or --simulate installs one; otherwise the Linux
// back end is used where it was built in.
namespace AudioConfLibrary {

using Factory = std::function<std::shared_ptr<IAudioConfLib>()>;

// Replaces the factory for the whole process; an empty one restores the built-in choice.
void Install(Factory factory);

}  // namespace AudioConfLibrary

// 1 with `library` set when a back end is there; 0, leaving it empty, when none is.
int LoadConfLib(std::shared_ptr<IAudioConfLib>& library);
