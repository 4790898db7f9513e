#pragma once
// Constant tables of the software lighting effects: colours, curves, periods and the keyboard's
// key layout as the effects walk it. Key positions of 126 or more (170 and 255 mean "no key")
// are skipped by the keyboard effects.

#include <array>
#include <cstdint>

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace LightTables {

inline constexpr uint8_t kNoKey = 170;
inline constexpr uint8_t kNoEntry = 255;
inline constexpr int kFirstNonKeyPosition = 126;
inline constexpr int kGridColumns = 23;
inline constexpr int kGridRows = 6;
inline constexpr int kOrderLength = 126;
inline constexpr int kRingCount = 12;
inline constexpr int kRingSize = 12;
inline constexpr int kStepPatternSteps = 52;
inline constexpr int kStepPatternWidth = 12;
inline constexpr int kSparkleCount = 104;
inline constexpr int kColumnListSize = 7;
inline constexpr int kShowSteps = 20;
inline constexpr int kShowWidth = 6;
inline constexpr int kPairCount = 16;
inline constexpr int kModeCount = 31;  // modes 1-30; row 0 is unused
inline constexpr int kLevelCount = 5;

// Hues in the colour wheel before it repeats.
inline constexpr int kWheelSize = 192;
// 192 colours in six segments; entries 192-255 repeat 0-63 so any 8-bit hue indexes it.
extern const std::array<Rgb, 256> kColourWheel;
extern const std::array<Rgb, 4> kFourColours;
extern const std::array<uint8_t, kLevelCount> kBrightnessLevels;
extern const std::array<uint8_t, 128> kBreathCurve;
extern const std::array<uint8_t, 96> kWaveCurve;
extern const std::array<uint8_t, 192> kTwinkleCurve;
extern const std::array<uint8_t, kLevelCount> kBlinkPeriods;  // × 200 ms
extern const std::array<std::array<uint8_t, kLevelCount>, kModeCount> kEffectPeriods;
extern const std::array<std::array<uint8_t, kGridRows>, kGridColumns> kKeyGrid;
extern const std::array<uint8_t, kOrderLength> kKeyOrder;
extern const std::array<uint8_t, kOrderLength> kSnakeOrder;
extern const std::array<std::array<uint8_t, kRingSize>, kRingCount> kRings;
extern const std::array<std::array<uint8_t, kStepPatternWidth>, kStepPatternSteps> kStepPattern;
extern const std::array<uint8_t, kSparkleCount> kSparkleList;
extern const std::array<std::array<uint8_t, kColumnListSize>, kGridColumns> kColumnLists;
extern const std::array<std::array<uint8_t, kGridRows>, kGridColumns> kTwinklePreset;
extern const std::array<std::array<uint8_t, kShowWidth>, kShowSteps> kShowPattern;
extern const std::array<std::array<uint8_t, 2>, kPairCount> kPairPattern;

// Brightness value of a level; a level above 4 is taken as 4.
uint8_t BrightnessLevel(int level);
// Index of a speed or brightness level bounded to 0-4.
int BoundedLevel(int level);
// True for a key position the keyboard effects compute (0-125).
inline bool IsKeyPosition(int position) {
    return position >= 0 && position < kFirstNonKeyPosition;
}

}  // namespace LightTables
