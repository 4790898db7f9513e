#include "devices/mouse/MousePadController.h"

#include <algorithm>

using namespace MousePadConfig;

MousePadController::MousePadController(CCommandChannel& channelIn, std::vector<uint8_t> codes)
    : channel(channelIn), effectCodes(std::move(codes)) {}

int MousePadController::FirstRead() {
    if (!channel.IsOpen()) {
        return kCommandNoAnswer;
    }
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    channel.BeginTransfer();
    const int result = channel.ReadDeviceInfo(info);
    channel.EndTransfer();
    return result;
}

int MousePadController::ReadConfig() {
    if (!channel.IsOpen()) {
        return kCommandNoAnswer;
    }
    std::array<uint8_t, 1> slot{};
    std::array<uint8_t, kReadBuffer> buffer{};
    int result = channel.ReadConfig(slot, 0);
    if (result == kCommandSuccess) {
        result = channel.ReadConfig(buffer, static_cast<uint16_t>(slot[0] * kReadStride));
    }
    if (result != kCommandSuccess) {
        return result;
    }
    std::copy_n(buffer.begin(), kSize, mirror.begin());
    mirror[kSlot] = slot[0];
    const auto code = std::find(effectCodes.begin(), effectCodes.end(), mirror[kEffect]);
    if (code != effectCodes.end()) {
        mirror[kEffect] = static_cast<uint8_t>(code - effectCodes.begin());
    }
    mirror[kSpeed] = static_cast<uint8_t>(kMaxSpeed - std::min(mirror[kSpeed], kMaxSpeed));
    configRead = true;
    return kCommandSuccess;
}

Block MousePadController::WireBlock() const {
    Block wire = mirror;
    const size_t effect = mirror[kEffect];
    const size_t sent = effect < kFirstUncodedEffect && effect < effectCodes.size() ? effect : 0;
    wire[kEffect] = sent < effectCodes.size() ? effectCodes[sent] : 0;
    wire[kSpeed] = static_cast<uint8_t>(kMaxSpeed - std::min(mirror[kSpeed], kMaxSpeed));
    return wire;
}

int MousePadController::WriteConfig(uint8_t slot) {
    if (!channel.IsOpen() || !configRead) {
        return kCommandNoAnswer;
    }
    const Block wire = WireBlock();
    const int begun = channel.BeginTransfer();
    const int written = channel.WriteConfig(wire, static_cast<uint16_t>(slot * kWriteStride));
    const int ended = channel.EndTransfer();
    for (const int result : {begun, written, ended}) {
        if (result != kCommandSuccess) {
            return result;
        }
    }
    return kCommandSuccess;
}

void MousePadController::ApplyLight(const LightInfo& light) {
    mirror[kEffect] = light.SelectItem;
    mirror[kBrightness] = light.Light;
    mirror[kSpeed] = light.Speed;
    mirror[kMultiColour] = light.MultiColor;
    mirror[kRed] = light.Red;
    mirror[kGreen] = light.Green;
    mirror[kBlue] = light.Blue;
}

LightInfo MousePadController::Light() const {
    LightInfo light;
    light.SelectItem = mirror[kEffect];
    light.Light = mirror[kBrightness];
    light.Speed = mirror[kSpeed];
    light.MultiColor = mirror[kMultiColour];
    light.Red = mirror[kRed];
    light.Green = mirror[kGreen];
    light.Blue = mirror[kBlue];
    return light;
}
