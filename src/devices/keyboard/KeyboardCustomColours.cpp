#include "devices/keyboard/KeyboardCustomColours.h"

#include <algorithm>

namespace {

bool Reachable(int page) {
    return page >= 0 && page <= KeyboardLayout::kMaxColourPage;
}

}  // namespace

int KeyboardCustomColours::Read(CCommandChannel& channel, const KeyboardKeyMaps& maps, int page,
                                std::span<LightValue> frame) {
    if (!Reachable(page)) {
        return kCommandNoAnswer;
    }
    KeyboardFrameBytes bytes{};
    channel.BeginTransfer();
    const int result = channel.ReadPagedBlock(
        std::span<uint8_t>(bytes.data(), maps.SlotCount() * 3), page, KeyboardLayout::kPageSize);
    channel.EndTransfer();
    if (result != kCommandSuccess) {
        return result;
    }
    const auto& leds = maps.LedOfPosition();
    const size_t positions = std::min(frame.size(), leds.size());
    for (size_t position = 0; position < positions; ++position) {
        const size_t led = leds[position];
        if (led > KeyboardLayout::kMaxLightIndex) {
            continue;
        }
        frame[position].red = bytes[3 * led];
        frame[position].green = bytes[3 * led + 1];
        frame[position].blue = bytes[3 * led + 2];
    }
    return result;
}

int KeyboardCustomColours::Write(CCommandChannel& channel, const KeyboardKeyMaps& maps, int page,
                                 std::span<const LightValue> frame, FrameScaling scaling) {
    if (!Reachable(page)) {
        return kCommandNoAnswer;
    }
    const KeyboardFrameBytes bytes = BuildFrameBytes(frame, maps.LedOfPosition(), scaling);
    channel.BeginTransfer();
    const int result =
        channel.WritePagedBlock(std::span<const uint8_t>(bytes.data(), maps.SlotCount() * 3), page,
                                KeyboardLayout::kPageSize);
    channel.EndTransfer();
    return result;
}
