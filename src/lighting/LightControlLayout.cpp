#include "lighting/LightControlLayout.h"

#include <initializer_list>

namespace {

// A row's groups, written as the table gives them: M C P L S and D.
struct Groups {
    bool m, c, p, l, s, d;
};

void Set(LightControlLayout& layout, Groups groups) {
    layout.multiColour = groups.m;
    layout.colour = groups.c;
    layout.palette = groups.p;
    layout.brightness = groups.l;
    layout.speed = groups.s;
    layout.direction = groups.d;
}

bool In(int effect, std::initializer_list<int> effects) {
    for (const int e : effects) {
        if (e == effect) {
            return true;
        }
    }
    return false;
}

void Directions(LightControlLayout& layout, const char* first, const char* second) {
    layout.firstDirection = first;
    layout.secondDirection = second;
}

constexpr Groups kAll{true, true, true, true, true, true};
constexpr Groups kNone{false, false, false, false, false, false};

LightControlLayout Keyboard(int effect) {
    LightControlLayout layout;
    Directions(layout, "light_set_right_to_left_text", "light_set_left_to_right_text");
    if (In(effect, {1, 2})) {
        Set(layout, kAll);
    } else if (In(effect, {3, 24})) {
        Set(layout, kAll);
        Directions(layout, "light_set_clockwise_text", "light_set_anticlockwise_text");
    } else if (effect == 4) {
        Set(layout, {false, false, false, true, true, false});
        layout.colourLayout = false;
        layout.sameMode = true;
    } else if (In(effect, {5, 23})) {
        Set(layout, {true, true, true, true, true, false});
        layout.sameMode = true;
    } else if (effect == 6) {
        Set(layout, {true, true, true, true, false, false});
        layout.sameMode = true;
    } else if (In(effect, {7, 8, 9, 10, 13, 14, 15, 22, 25})) {
        Set(layout, {true, true, true, true, true, false});
    } else if (In(effect, {11, 26})) {
        Set(layout, {false, false, false, true, true, false});
        layout.colourLayout = false;
    } else if (effect == 12) {
        Set(layout, {false, false, false, true, true, true});
        Directions(layout, "light_set_down_to_up_text", "light_set_up_to_down_text");
    } else if (effect == 16) {
        Set(layout, {true, true, true, true, false, false});
    } else if (effect == 17) {
        Set(layout, {false, false, false, true, true, false});
        layout.speedVisible = false;
        layout.zoneCombo = true;
        layout.colourLayout = false;
    } else if (effect == 18) {
        Set(layout, {false, false, false, true, false, true});
        layout.colourLayout = false;
        Directions(layout, "light_set_outside_to_inside_text", "light_set_inside_to_outside_text");
    } else if (effect == 19) {
        Set(layout, {false, true, true, true, false, false});
        layout.customColours = true;
        layout.speedVisible = false;
    } else if (effect == 20) {
        Set(layout, kNone);
        layout.sameMode = true;
    } else if (effect == 21) {
        Set(layout, kAll);
        Directions(layout, "light_set_up_to_down_text", "light_set_down_to_up_text");
    } else if (effect == 27) {
        Set(layout, {false, false, false, true, true, false});
    } else if (effect == 29) {
        Set(layout, {true, true, true, true, false, true});
        layout.speedVisible = false;
        layout.audioCombo = true;
        layout.colourPage = 1;
    } else if (effect == 30) {
        Set(layout, {false, false, false, true, false, false});
        layout.colourLayout = false;
    } else {
        Set(layout, kNone);  // 0, 28 (the user's effects) and above 30
    }
    return layout;
}

LightControlLayout Mouse(int effect) {
    LightControlLayout layout;
    Directions(layout, "light_set_down_to_up_text", "light_set_up_to_down_text");
    if (In(effect, {0, 5})) {
        Set(layout, kAll);
    } else if (In(effect, {1, 7, 8})) {
        Set(layout, {false, false, false, true, true, false});
    } else if (In(effect, {2, 4, 6})) {
        Set(layout, {true, true, true, true, true, false});
    } else if (effect == 3) {
        Set(layout, {false, true, true, true, false, false});
    } else if (effect == 11) {
        Set(layout, {true, true, true, true, false, true});
        layout.speedVisible = false;
        layout.audioCombo = true;
        layout.colourPage = 1;
    } else {
        Set(layout, kNone);  // 9, 10 and above 11
    }
    return layout;
}

LightControlLayout PadOrHeadset(int effect) {
    LightControlLayout layout;
    Directions(layout, "light_set_right_to_left_text", "light_set_left_to_right_text");
    if (effect == 0) {
        Set(layout, kAll);
    } else if (effect == 1) {
        Set(layout, {false, false, false, true, true, false});
        layout.sameMode = true;
    } else if (In(effect, {2, 4})) {
        Set(layout, {true, true, true, true, true, false});
        layout.sameMode = true;
    } else if (effect == 3) {
        Set(layout, {false, true, true, true, false, false});
        layout.sameMode = true;
    } else {
        Set(layout, kNone);
        layout.sameMode = effect == 8;
    }
    return layout;
}

}  // namespace

LightControlLayout LightControlLayoutFor(int deviceKind, int effect) {
    switch (deviceKind) {
        case LightDeviceKind::kKeyboard:
        case LightDeviceKind::kKeyboardReceiver:
            return Keyboard(effect);
        case LightDeviceKind::kMouse:
        case LightDeviceKind::kMouseReceiver:
            return Mouse(effect);
        default:
            return PadOrHeadset(effect);
    }
}
