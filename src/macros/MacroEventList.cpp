#include "macros/MacroEventList.h"

#include <algorithm>
#include <array>
#include <utility>

#include "keys/KeyTables.h"
#include "macros/MacroEvent.h"

namespace {

struct StepRow {
    int type;
    int button;  // moves: taken from the distance
    bool down;
};

// In MouseStep order.
constexpr std::array<StepRow, 14> kSteps = {{
    {kMacroEventMouseButton, 0x01, true},
    {kMacroEventMouseButton, 0x01, false},
    {kMacroEventMouseButton, 0x02, true},
    {kMacroEventMouseButton, 0x02, false},
    {kMacroEventMouseButton, 0x04, true},
    {kMacroEventMouseButton, 0x04, false},
    {kMacroEventMouseButton, 0x10, true},
    {kMacroEventMouseButton, 0x10, false},
    {kMacroEventMouseButton, 0x08, true},
    {kMacroEventMouseButton, 0x08, false},
    {kMacroEventMoveHorizontal, 0, true},
    {kMacroEventMoveHorizontal, 0, false},
    {kMacroEventMoveVertical, 0, true},
    {kMacroEventMoveVertical, 0, false},
}};

constexpr size_t kFirstMoveRow = 10;  // MouseEventTable rows 10-13 name the moves
constexpr size_t kMouseButtonRows = 10;

}  // namespace

void MacroEventList::SetEvents(std::vector<Json::Value> events) {
    events_ = std::move(events);
    selected_ = -1;
}

void MacroEventList::Select(int row) {
    selected_ = row >= 0 && row < Count() ? row : -1;
}

bool MacroEventList::MoveUp() {
    if (selected_ < 1) {
        return false;
    }
    std::swap(events_[static_cast<size_t>(selected_)], events_[static_cast<size_t>(selected_ - 1)]);
    --selected_;
    return true;
}

bool MacroEventList::MoveDown() {
    if (selected_ < 0 || selected_ >= Count() - 1) {
        return false;
    }
    std::swap(events_[static_cast<size_t>(selected_)], events_[static_cast<size_t>(selected_ + 1)]);
    ++selected_;
    return true;
}

bool MacroEventList::MoveTop() {
    if (selected_ < 1) {
        return false;
    }
    Json::Value moved = std::move(events_[static_cast<size_t>(selected_)]);
    events_.erase(events_.begin() + selected_);
    events_.insert(events_.begin(), std::move(moved));
    selected_ = 0;
    return true;
}

bool MacroEventList::MoveBottom() {
    if (selected_ < 0 || selected_ >= Count() - 1) {
        return false;
    }
    Json::Value moved = std::move(events_[static_cast<size_t>(selected_)]);
    events_.erase(events_.begin() + selected_);
    events_.push_back(std::move(moved));
    selected_ = Count() - 1;
    return true;
}

bool MacroEventList::DeleteSelected() {
    if (selected_ < 0) {
        return false;
    }
    events_.erase(events_.begin() + selected_);
    selected_ = -1;
    return true;
}

void MacroEventList::DeleteAll() {
    events_.clear();
    selected_ = -1;
}

int MacroEventList::InsertMouse(MouseStep step, uint32_t delay, long long distance) {
    const StepRow& row = kSteps[static_cast<size_t>(step)];
    MacroEvent event;
    event.Type = row.type;
    event.down = row.down;
    event.Button =
        row.type == kMacroEventMouseButton ? row.button : static_cast<int>(distance & 0xFF);
    event.delay = delay;
    const int at = events_.empty() ? 0 : std::max(selected_, 0) + 1;
    events_.insert(events_.begin() + at, event.ToJson());
    selected_ = at;
    return at;
}

std::string_view MacroEventNameKey(const Json::Value& stored) {
    const MacroEvent event = MacroEvent::FromJson(stored);
    const auto table = KeyTable();
    switch (event.Type) {
        case kMacroEventKey:
            for (size_t row = kModifierRowCount; row < table.size(); ++row) {
                const KeyFunction function = table[row].function;
                if (function.f2 == kFunctionKeyboard && function.f1 == 0 &&
                    function.f0 == event.Button) {
                    return KeyTableName(row);
                }
            }
            return {};
        case kMacroEventModifier:
            for (size_t row = 0; row < kModifierRowCount; ++row) {
                if (table[row].function.f2 == kFunctionKeyboard && ModifierBit(row) != 0 &&
                    ModifierBit(row) == event.Button) {
                    return KeyTableName(row);
                }
            }
            return {};
        case kMacroEventMouseButton:
            for (size_t row = 0; row < kMouseButtonRows; ++row) {
                if (MouseEventTable()[row].buttonBit == event.Button) {
                    return MouseEventName(row);
                }
            }
            return {};
        case kMacroEventMoveHorizontal:
        case kMacroEventMoveVertical: {
            const int code = event.Type + (event.down ? 0x80 : 0);
            for (size_t row = kFirstMoveRow; row < kFirstMoveRow + 4; ++row) {
                if (MouseEventTable()[row].eventCode == code) {
                    return MouseEventName(row);
                }
            }
            return {};
        }
        default:
            return {};
    }
}
