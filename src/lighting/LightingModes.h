#pragma once
// Lighting mode (effect) numbers that the program itself gives a meaning. On the keyboard the
// mode is the effect number of the built-in effect list; all other numbers are ordinary effects.

namespace KeyboardMode {
inline constexpr int kLightsOff = 0;
inline constexpr int kMiddleRipple = 13;
inline constexpr int kTwinkle = 15;
inline constexpr int kBouncingRipple = 16;
inline constexpr int kSecondaryZone = 17;  // the secondary-zone combo chooses the zone effect
inline constexpr int kCustomColours = 19;
inline constexpr int kSlowTwinkle = 22;
inline constexpr int kEffectList = 28;  // the lighting control treats it like lights off
inline constexpr int kAudio = 29;
inline constexpr int kHostColour = 30;

// The modes whose frames the program computes and streams to the keyboard; the keyboard runs
// every other effect itself.
inline constexpr bool IsHostDriven(int mode) {
    return mode == kAudio || mode == kHostColour;
}
}  // namespace KeyboardMode

namespace MouseMode {
inline constexpr int kAudio = 11;
}  // namespace MouseMode
