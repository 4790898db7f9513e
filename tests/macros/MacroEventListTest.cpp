#include <gtest/gtest.h>

#include "macros/MacroEvent.h"
#include "macros/MacroEventList.h"

namespace {

// Steps told apart by their button; each keeps its own delay through every edit.
std::vector<Json::Value> Steps(int count) {
    std::vector<Json::Value> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(MacroEvent{kMacroEventKey, 4 + i, true, 10 * i}.ToJson());
    }
    return steps;
}

std::vector<int> Order(const MacroEventList& list) {
    std::vector<int> order;
    for (const Json::Value& step : list.Events()) {
        const MacroEvent event = MacroEvent::FromJson(step);
        EXPECT_EQ(event.delay, 10 * (event.Button - 4)) << "a delay moved with another step";
        order.push_back(event.Button - 4);
    }
    return order;
}

struct MoveCase {
    const char* what;
    int selected;
    bool (MacroEventList::*move)();
    bool moved;
    std::vector<int> order;
    int selectedAfter;
};

TEST(MacroEventList, MovesAndDeletesKeepEachStepsDelay) {
    const MoveCase cases[] = {
        {"up", 2, &MacroEventList::MoveUp, true, {0, 2, 1, 3}, 1},
        {"first row up", 0, &MacroEventList::MoveUp, false, {0, 1, 2, 3}, 0},
        {"down", 1, &MacroEventList::MoveDown, true, {0, 2, 1, 3}, 2},
        {"last row down", 3, &MacroEventList::MoveDown, false, {0, 1, 2, 3}, 3},
        {"nothing selected down", -1, &MacroEventList::MoveDown, false, {0, 1, 2, 3}, -1},
        {"top", 2, &MacroEventList::MoveTop, true, {2, 0, 1, 3}, 0},
        {"bottom", 1, &MacroEventList::MoveBottom, true, {0, 2, 3, 1}, 3},
        {"delete", 1, &MacroEventList::DeleteSelected, true, {0, 2, 3}, -1},
        {"delete without a selection",
         -1,
         &MacroEventList::DeleteSelected,
         false,
         {0, 1, 2, 3},
         -1},
    };
    for (const MoveCase& c : cases) {
        MacroEventList list;
        list.SetEvents(Steps(4));
        list.Select(c.selected);
        EXPECT_EQ((list.*c.move)(), c.moved) << c.what;
        EXPECT_EQ(Order(list), c.order) << c.what;
        EXPECT_EQ(list.Selected(), c.selectedAfter) << c.what;
    }
}

TEST(MacroEventList, AClickInsertsItsTwoEdgesAfterTheSelectedRowWithTheGivenDelay) {
    MacroEventList list;
    list.SetEvents(Steps(6));
    list.Select(3);
    list.InsertMouse(MouseStep::LeftDown, 50);
    list.InsertMouse(MouseStep::LeftUp, 50);
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(MacroEvent::FromJson(list.Events()[4]),
              (MacroEvent{kMacroEventMouseButton, 1, true, 50}));
    EXPECT_EQ(MacroEvent::FromJson(list.Events()[5]),
              (MacroEvent{kMacroEventMouseButton, 1, false, 50}));
    EXPECT_EQ(list.Selected(), 5);

    MacroEventList empty;
    EXPECT_EQ(empty.InsertMouse(MouseStep::BackDown, 0), 0);
    EXPECT_EQ(MacroEvent::FromJson(empty.Events()[0]).Button, 0x08);
    MacroEventList unselected;
    unselected.SetEvents(Steps(2));
    EXPECT_EQ(unselected.InsertMouse(MouseStep::ForwardUp, 0), 1) << "after the first row";
}

TEST(MacroEventList, MovesKeepTheirDistanceInEightBits) {
    MacroEventList list;
    list.InsertMouse(MouseStep::MoveLeft, 50, 300);
    list.InsertMouse(MouseStep::MoveDown, 50, 7);
    EXPECT_EQ(MacroEvent::FromJson(list.Events()[0]),
              (MacroEvent{kMacroEventMoveHorizontal, 44, true, 50}));
    EXPECT_EQ(MacroEvent::FromJson(list.Events()[1]),
              (MacroEvent{kMacroEventMoveVertical, 7, false, 50}));
}

TEST(MacroEventList, StepsAreNamedByTheirKeyButtonOrMove) {
    const std::pair<MacroEvent, const char*> cases[] = {
        {{kMacroEventKey, 0x04, true, 0}, "keyboard_key_A"},
        {{kMacroEventModifier, 0x40, true, 0}, "keyboard_key_RAlt"},
        {{kMacroEventMouseButton, 0x10, false, 0}, "mouse_key_forward"},
        {{kMacroEventMouseButton, 0x08, false, 0}, "mouse_key_back"},
        {{kMacroEventMoveHorizontal, 9, false, 0}, "mouse_move_to_right_text"},
        {{kMacroEventMoveVertical, 9, true, 0}, "mouse_move_to_up_text"},
        {{2, 1, true, 0}, ""},
        {{kMacroEventKey, 0xFF, true, 0}, ""},
    };
    for (const auto& [event, name] : cases) {
        EXPECT_EQ(MacroEventNameKey(event.ToJson()), name) << event.Type << ' ' << event.Button;
    }
}

}  // namespace
