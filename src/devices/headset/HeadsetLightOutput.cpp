#include "devices/headset/HeadsetLightOutput.h"

int HeadsetLightOutput::SendFrame(std::span<const LightValue> lights) {
    if (!channel.IsOpen()) {
        return 0;
    }
    int written = 0;
    for (const HeadsetLightReport::Report& report : HeadsetLightReport::Build(lights)) {
        size_t bytes = 0;
        if (channel.Wired().Write(report.data(), report.size(), bytes, kWriteTimeoutMs) == 1) {
            ++written;
        }
    }
    return written;
}
