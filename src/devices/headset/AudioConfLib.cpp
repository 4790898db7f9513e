#include "devices/headset/AudioConfLib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

AudioDeviceInfo AudioDeviceInfo::HeadsetDevice(int flow, int index) {
    AudioDeviceInfo info;
    info.words[kIndex] = index;
    info.words[kFlow] = flow;
    info.words[kType] = flow == kAudioPlayback ? kAudioTypeHeadphones : kAudioTypeMicrophone;
    info.words[kState] = 1;
    return info;
}

namespace AudioValue {

void PutInt32(Buffer& buffer, int32_t value) {
    std::memcpy(buffer.data(), &value, sizeof value);
}

int32_t Int32(const Buffer& buffer) {
    int32_t value = 0;
    std::memcpy(&value, buffer.data(), sizeof value);
    return value;
}

void PutFloat(Buffer& buffer, float value) {
    std::memcpy(buffer.data(), &value, sizeof value);
}

float Float(const Buffer& buffer) {
    float value = 0;
    std::memcpy(&value, buffer.data(), sizeof value);
    return value;
}

void PutText(Buffer& buffer, const std::string& text) {
    const size_t length = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = 0;
}

std::string TextOf(const Buffer& buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), uint8_t{0});
    return {buffer.begin(), end};
}

std::optional<double> Number(const Buffer& buffer) {
    // A buffer without its terminator came from a faulty back end: strtod would run past it.
    if (std::find(buffer.begin(), buffer.end(), uint8_t{0}) == buffer.end()) {
        return std::nullopt;
    }
    const char* text = reinterpret_cast<const char*>(buffer.data());
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string LevelText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace AudioValue

namespace {

std::mutex& FactoryMutex() {
    static std::mutex mutex;
    return mutex;
}

AudioConfLibrary::Factory& InstalledFactory() {
    static AudioConfLibrary::Factory factory;
    return factory;
}

}  // namespace

// Defined by the Linux back end when it is built in; null where it is not.
std::shared_ptr<IAudioConfLib> MakeLinuxAudioConfLib();

namespace AudioConfLibrary {

void Install(Factory factory) {
    std::lock_guard lock(FactoryMutex());
    InstalledFactory() = std::move(factory);
}

}  // namespace AudioConfLibrary

int LoadConfLib(std::shared_ptr<IAudioConfLib>& library) {
    AudioConfLibrary::Factory factory;
    {
        std::lock_guard lock(FactoryMutex());
        factory = InstalledFactory();
    }
    library = factory ? factory() : MakeLinuxAudioConfLib();
    return library ? 1 : 0;
}
