#include "devices/keyboard/KeyboardProfileLighting.h"

LightingState FromLightInfo(const LightInfo& info, LightingState state) {
    state.mode = info.SelectItem;
    state.brightness = info.Light;
    state.speed = info.Speed;
    state.direction = info.Fx;
    state.multiColour = info.MultiColor;
    state.red = info.Red;
    state.green = info.Green;
    state.blue = info.Blue;
    state.further = (state.further & 0x00FFFFFFu) | (uint32_t{info.ZZCCLedMode} << 24);
    state.customPage = info.CustomGroup;
    return state;
}

LightInfo ToLightInfo(const LightingState& state, LightInfo info) {
    info.SelectItem = state.mode;
    info.Light = state.brightness;
    info.Speed = state.speed;
    info.Fx = state.direction;
    info.MultiColor = state.multiColour;
    info.Red = state.red;
    info.Green = state.green;
    info.Blue = state.blue;
    info.ZZCCLedMode = state.FurtherSetting();
    info.CustomGroup = static_cast<uint8_t>(state.customPage);
    return info;
}
