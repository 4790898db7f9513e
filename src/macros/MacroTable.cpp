#include "macros/MacroTable.h"

#include <numeric>

namespace {

constexpr uint8_t kDownFlag = 0x80;

void PutWord(std::vector<uint8_t>& block, size_t at, size_t value) {
    block[at] = static_cast<uint8_t>(value & 0xFF);
    block[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

size_t MacroTableLength(std::span<const size_t> eventCounts) {
    const size_t events = std::accumulate(eventCounts.begin(), eventCounts.end(), size_t{0});
    return kMacroTableHeaderSize + eventCounts.size() * (2 + kMacroRecordHeaderSize) +
           events * kMacroEventSize;
}

std::array<uint8_t, kMacroEventSize> EncodeMacroEvent(const MacroEvent& event) {
    // Delays beyond 16 bits are clamped: wrapping would turn 70 s into 4 s.
    const uint16_t delay = event.ClampedDelay();
    return {static_cast<uint8_t>(delay & 0xFF), static_cast<uint8_t>(delay >> 8),
            static_cast<uint8_t>((event.Type + (event.down ? kDownFlag : 0)) & 0xFF),
            static_cast<uint8_t>(event.Button & 0xFF)};
}

std::optional<std::vector<uint8_t>> EncodeMacroTable(
    const std::vector<std::vector<MacroEvent>>& macros) {
    std::vector<size_t> counts;
    counts.reserve(macros.size());
    for (const auto& events : macros) {
        counts.push_back(events.size());
    }
    const size_t length = MacroTableLength(counts);
    if (length > kMacroTableMaxSize) {
        return std::nullopt;
    }
    std::vector<uint8_t> block(length, 0);
    block[0] = 0xAA;
    block[1] = 0x55;
    PutWord(block, 2, length);
    PutWord(block, 4, macros.size());
    size_t at = kMacroTableHeaderSize + 2 * macros.size();
    for (size_t slot = 0; slot < macros.size(); ++slot) {
        PutWord(block, kMacroTableHeaderSize + 2 * slot, at);
        PutWord(block, at, macros[slot].size());
        at += kMacroRecordHeaderSize;
        for (const MacroEvent& event : macros[slot]) {
            const auto bytes = EncodeMacroEvent(event);
            std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<ptrdiff_t>(at));
            at += kMacroEventSize;
        }
    }
    return block;
}

size_t MacroTableOverflow(size_t length, size_t capacity) {
    return length > capacity ? (length - capacity) / kMacroEventSize + 1 : 0;
}
