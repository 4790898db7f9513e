#include "macros/MacroRecorder.h"

#include <algorithm>

#include "keys/KeyTables.h"
#include "macros/MacroEvent.h"

namespace {

constexpr uint8_t kDownCode = 0x80;
constexpr size_t kFirstExtraRow = 6;    // forward down/up, then back down/up
constexpr size_t kPlainButtonRows = 6;  // left, right, middle: down and up each

}  // namespace

MacroRecorder::MacroRecorder(Clock clock) : clock_(std::move(clock)) {}

void MacroRecorder::SetEvents(std::vector<Json::Value> events) {
    events_ = std::move(events);
    selected_ = -1;
}

void MacroRecorder::Select(int row) {
    selected_ = row >= 0 && static_cast<size_t>(row) < events_.size() ? row : -1;
}

void MacroRecorder::SetFixedDelay(uint32_t milliseconds) {
    fixedDelay_ = std::min<uint32_t>(milliseconds, kMaxMacroDelay);
}

void MacroRecorder::StartRecording(RecordTimeMode mode, RecordPlacement placement) {
    mode_ = mode;
    placement_ = placement;
    lastTick_ = clock_();
    recording_ = true;
}

bool MacroRecorder::OnHookEvent(const HookEvent& event) {
    if (!recording_) {
        return false;
    }
    const std::optional<Found> found = event.IsKey() ? FindKey(event) : FindMouseButton(event);
    if (!found) {
        return false;
    }
    if (placement_ == RecordPlacement::Replace) {
        return ReplaceSelected(*found);
    }
    return AddRow(*found, event.timeMs);
}

std::optional<MacroRecorder::Found> MacroRecorder::FindKey(const HookEvent& event) {
    const bool down = event.IsKeyDown();
    const std::pair<uint8_t, bool> key{event.scanCode, event.extended};
    if (down && !heldKeys_.insert(key).second) {
        return std::nullopt;
    }
    if (!down) {
        heldKeys_.erase(key);
    }
    const std::optional<size_t> row = FindScanCodeRow(event.scanCode, event.extended);
    if (!row) {
        return std::nullopt;
    }
    if (const uint16_t usage = HidUsage(*row); usage != 0) {
        return Found{kMacroEventKey, usage, down};
    }
    if (const uint8_t bit = ModifierBit(*row); bit != 0) {
        return Found{kMacroEventModifier, bit, down};
    }
    return std::nullopt;
}

std::optional<MacroRecorder::Found> MacroRecorder::FindMouseButton(const HookEvent& event) {
    const auto table = MouseEventTable();
    std::optional<size_t> row;
    for (size_t i = 0; i < kPlainButtonRows; ++i) {
        if (table[i].message == event.message) {
            row = i;
        }
    }
    if (!row && (event.message == kHookExtraDown || event.message == kHookExtraUp)) {
        const size_t pair = event.extraButton == kExtraButtonForward ? kFirstExtraRow
                            : event.extraButton == kExtraButtonBack  ? kFirstExtraRow + 2
                                                                     : 0;
        if (pair != 0) {
            row = pair + (event.message == kHookExtraUp ? 1 : 0);
        }
    }
    if (!row) {
        return std::nullopt;
    }
    const MouseEventRow& entry = table[*row];
    const bool down = (entry.eventCode & kDownCode) != 0;
    if (down && !heldButtons_.insert(entry.buttonBit).second) {
        return std::nullopt;
    }
    if (!down) {
        heldButtons_.erase(entry.buttonBit);
    }
    const bool leftButton = event.message == kHookLeftDown || event.message == kHookLeftUp;
    if (leftButton && stopButton_ && stopButton_->Contains(event.x, event.y)) {
        return std::nullopt;
    }
    return Found{entry.eventCode & ~kDownCode, entry.buttonBit, down};
}

uint32_t MacroRecorder::DelayNow(uint32_t timeMs) {
    switch (mode_) {
        case RecordTimeMode::Fixed:
            return fixedDelay_;
        case RecordTimeMode::Zero:
            return 0;
        case RecordTimeMode::Measured:
            break;
    }
    const uint32_t elapsed = timeMs - lastTick_;
    lastTick_ = timeMs;
    return std::min<uint32_t>(elapsed, kMaxMacroDelay);
}

void MacroRecorder::SetDelay(size_t row, uint32_t delay) {
    events_[row]["Delay"] = MacroDelayText(delay);
}

bool MacroRecorder::AddRow(const Found& found, uint32_t timeMs) {
    if (events_.size() >= kMaxMacroEvents) {
        return false;
    }
    size_t at = events_.size();
    if (placement_ != RecordPlacement::Append) {
        if (selected_ < 0) {
            return false;
        }
        at = static_cast<size_t>(selected_) + (placement_ == RecordPlacement::After ? 1 : 0);
    }
    Json::Value row = MacroEvent{found.type, found.button, found.down, 0}.ToJson();
    const uint32_t delay = DelayNow(timeMs);
    const bool first = at == 0;
    if (first) {
        // The first row waits for the next event to learn its delay.
        row["Delay"] = 0;
    } else if (mode_ == RecordTimeMode::Fixed) {
        row["Delay"] = MacroDelayText(fixedDelay_);
    }
    events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    if (!first && rowRecorded_) {
        SetDelay(at - 1, delay);
    }
    rowRecorded_ = true;
    switch (placement_) {
        case RecordPlacement::Append:
            selected_ = static_cast<int>(events_.size()) - 1;
            break;
        case RecordPlacement::Before:
            selected_ = static_cast<int>(at) + 1;
            break;
        case RecordPlacement::After:
            selected_ = static_cast<int>(at);
            break;
        case RecordPlacement::Replace:
            break;
    }
    if (startTimer_) {
        startTimer_(kScrollTimerId, kScrollTimerMs);
    }
    return true;
}

bool MacroRecorder::ReplaceSelected(const Found& found) {
    if (selected_ < 0) {
        return false;
    }
    Json::Value& event = events_[static_cast<size_t>(selected_)];
    event["Type"] = found.type;
    event["Button"] = found.button;
    return true;
}
