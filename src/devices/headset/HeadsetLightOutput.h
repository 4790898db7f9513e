#pragma once
// Sends the headset's software-rendered frames: the twelve light reports of one frame as HID
// output reports on the headset's interface. A failed write is skipped; the next frame follows.

#include <span>

#include "devices/headset/HeadsetLightReport.h"
#include "protocol/CCommandChannel.h"

class HeadsetLightOutput {
public:
    static constexpr int kWriteTimeoutMs = 20;

    explicit HeadsetLightOutput(CCommandChannel& headsetChannel) : channel(headsetChannel) {}

    // The number of reports written, 0 while the channel is closed.
    int SendFrame(std::span<const LightValue> lights);

private:
    CCommandChannel& channel;
};
