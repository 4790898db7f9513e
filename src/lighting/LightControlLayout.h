#pragma once
// Which lighting controls an effect offers, per device kind: the groups enabled or disabled,
// the extra combos shown, the colour page and the texts of the two direction buttons. The
// lighting control applies the result to its layout; the table lives here so it can be tested
// without a window.

#include <string>

struct LightControlLayout {
    bool effect = true;           // "lighteffect_layout"
    bool multiColour = false;     // "deng_7color_check"
    bool colour = false;          // "deng_color_layout"
    bool palette = false;         // "colorpallet_layout"
    bool brightness = false;      // "deng_light_layout"
    bool speed = false;           // "deng_speed_layout"
    bool direction = true;        // "deng_fx_layout"
    bool colourLayout = true;     // "light_color_layout"
    bool speedVisible = true;     // "deng_speed_layout" shown
    bool zoneCombo = false;       // "light_combo_ZZCCmodeSelectLayout" shown
    bool audioCombo = false;      // "light_combo_AudiomodeSelectLayout" shown
    bool customColours = false;   // "lightcustom_layout" shown
    bool sameMode = false;        // "deng_same_mode" shown
    int colourPage = 0;           // "light_color_tablayout": 0 colours, 1 audio colours
    std::string firstDirection;   // text key of "deng_FXL_check" (Fx = 1)
    std::string secondDirection;  // text key of "deng_FXR_check" (Fx = 0)

    bool operator==(const LightControlLayout&) const = default;
};

// Device kinds the lighting control knows; any other kind gets the mouse pad's table.
namespace LightDeviceKind {
inline constexpr int kKeyboard = 1;
inline constexpr int kMouse = 2;
inline constexpr int kMousePad = 3;
inline constexpr int kMouseReceiver = 6;
inline constexpr int kHeadset = 7;
inline constexpr int kKeyboardReceiver = 9;
}  // namespace LightDeviceKind

LightControlLayout LightControlLayoutFor(int deviceKind, int effect);
