#include "devices/headset/HeadsetLightReport.h"

#include <algorithm>

namespace HeadsetLightReport {

namespace {

// Colour codes of the first and second half of the positions, for red, green and blue.
constexpr uint8_t kCodes[3][2] = {{0xAA, 0xAD}, {0xAB, 0xAE}, {0xAC, 0xAF}};

uint8_t Component(const LightValue& light, size_t colour) {
    const uint8_t value = colour == 0 ? light.red : colour == 1 ? light.green : light.blue;
    return Scaled(value, light.brightness);
}

}  // namespace

uint8_t Scaled(uint8_t colour, uint8_t brightness) {
    return static_cast<uint8_t>(std::min<unsigned>(colour * brightness / 256u, kMaxValue));
}

Frame Build(std::span<const LightValue> lights) {
    Frame frame{};
    size_t next = 0;
    for (size_t colour = 0; colour < 3; ++colour) {
        for (const uint8_t side : {kLeftSide, kRightSide}) {
            for (size_t half = 0; half < 2; ++half) {
                Report& report = frame[next++];
                report[0] = kReportId;
                report[kSide] = side;
                report[kColourCode] = kCodes[colour][half];
                const size_t first = half == 0 ? 0 : kFirstHalf;
                const size_t last = half == 0 ? kFirstHalf : kLightCount;
                for (size_t position = first; position < last && position < lights.size();
                     ++position) {
                    report[kValues + position - first] = Component(lights[position], colour);
                }
            }
        }
    }
    return frame;
}

}  // namespace HeadsetLightReport
