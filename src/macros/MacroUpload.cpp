#include "macros/MacroUpload.h"

#include <array>

#include "macros/MacroTable.h"

namespace {

constexpr size_t kInfoMacroUnits = 6;

std::vector<MacroEvent> ReadEvents(const MacroLibrary& library, const MacroInfo& macro) {
    std::vector<MacroEvent> events;
    for (const Json::Value& event : library.LoadEvents(macro)) {
        events.push_back(MacroEvent::FromJson(event));
    }
    return events;
}

}  // namespace

MacroUploadResult UploadMacros(CCommandChannel& channel, const MacroLibrary& macroLibrary,
                               std::span<const uint8_t> macroOrder) {
    MacroUploadResult upload;
    if (macroOrder.empty() || !channel.IsOpen()) {
        return upload;
    }
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> info{};
    if (const int read = channel.ReadDeviceInfo(info); read != kCommandSuccess) {
        upload.result = kMacroUploadTransferFailed;
        upload.commandResult = read;
        return upload;
    }
    const size_t capacity = size_t{info[kInfoMacroUnits]} * kMacroCapacityUnit;

    const std::vector<MacroInfo> library = macroLibrary.Macros();
    std::vector<std::vector<MacroEvent>> macros;
    macros.reserve(macroOrder.size());
    std::vector<size_t> counts;
    for (const uint8_t index : macroOrder) {
        // A slot for a macro the library no longer has is sent empty.
        macros.push_back(index < library.size() ? ReadEvents(macroLibrary, library[index])
                                                : std::vector<MacroEvent>{});
        counts.push_back(macros.back().size());
    }
    const size_t length = MacroTableLength(counts);
    if (const size_t overflow = MacroTableOverflow(length, capacity); overflow > 0) {
        upload.result = static_cast<int>(overflow);
        return upload;
    }
    std::optional<std::vector<uint8_t>> table = EncodeMacroTable(macros);
    if (!table) {
        upload.result = kMacroUploadNoMemory;
        return upload;
    }
    int result = channel.BeginTransfer();
    if (result == kCommandSuccess) {
        result = channel.WriteMacroData(*table);
    }
    // The transfer is closed even after a failed write, so the device leaves its transfer state.
    const int end = channel.EndTransfer();
    if (result == kCommandSuccess) {
        result = end;
    }
    if (result != kCommandSuccess) {
        upload.result = kMacroUploadTransferFailed;
        upload.commandResult = result;
        return upload;
    }
    upload.table = std::move(*table);
    return upload;
}

MacroUploadOutcome JudgeMacroUpload(const MacroUploadResult& upload) {
    if (upload.result > 0) {
        return {false, "message_text_16"};
    }
    if (upload.result == kMacroUploadNoMemory) {
        return {true, "message_text_7"};
    }
    if (upload.result == kMacroUploadTransferFailed) {
        return {false, {}};
    }
    return {};
}
