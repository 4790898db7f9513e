#pragma once
// The steps of the macro open in the editor, with the selected step: moving, deleting and
// inserting steps by hand, and the language key that names each step. Every step keeps its own
// delay through every move and deletion.

#include <json/value.h>

#include <cstdint>
#include <string_view>
#include <vector>

// Mouse steps the editor inserts by hand.
enum class MouseStep {
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    ForwardDown,
    ForwardUp,
    BackDown,
    BackUp,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
};

class MacroEventList {
public:
    const std::vector<Json::Value>& Events() const { return events_; }
    std::vector<Json::Value>& Events() { return events_; }
    // Replaces the steps; nothing is selected afterwards.
    void SetEvents(std::vector<Json::Value> events);
    int Selected() const { return selected_; }
    // -1 or a row beyond the list clears the selection.
    void Select(int row);
    int Count() const { return static_cast<int>(events_.size()); }

    // The moves leave the moved step selected; false when the step cannot move that way.
    bool MoveUp();
    bool MoveDown();
    bool MoveTop();
    bool MoveBottom();
    // Deletes the selected step; nothing is selected afterwards.
    bool DeleteSelected();
    void DeleteAll();
    // Inserts a step after the selected one (at the top of an empty list, after the first step
    // when nothing is selected) and selects it; returns its row. `distance` counts for moves
    // only and is kept in 8 bits.
    int InsertMouse(MouseStep step, uint32_t delay, long long distance = 0);

private:
    std::vector<Json::Value> events_;
    int selected_ = -1;
};

// The language key that names a stored step ("keyboard_key_A", "mouse_key_left",
// "mouse_move_to_left_text"); empty for a step without a name.
std::string_view MacroEventNameKey(const Json::Value& event);
