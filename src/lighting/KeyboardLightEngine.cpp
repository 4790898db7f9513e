#include "lighting/KeyboardLightEngine.h"

#include <algorithm>

#include "lighting/KeyGeometry.h"
#include "lighting/LightingTables.h"
#include "lighting/SharedFrames.h"

using namespace LightTables;

namespace {

constexpr uint8_t kFull = 255;

// Mode 25 lights a pressed key's neighbours: the amount each rises on a press and falls on a
// release, by its offset from the pressed key in the grid.
struct NeighbourRule {
    int columnOffset;
    int rowOffset;
    int rise;
    int fall;
};
constexpr std::array<NeighbourRule, 12> kReactiveNeighbours = {{
    {0, -1, 150, 15},
    {0, 1, 150, 15},
    {-1, 0, 150, 15},
    {1, 0, 150, 15},
    {0, -2, 90, 90},
    {0, 2, 90, 90},
    {-1, -1, 90, 90},
    {1, -1, 90, 90},
    {-1, 1, 90, 90},
    {1, 1, 90, 90},
    {-2, 0, 60, 90},
    {2, 0, 60, 90},
}};

uint8_t AddSaturated(uint8_t value, int amount) {
    return static_cast<uint8_t>(std::clamp(value + amount, 0, 255));
}

}  // namespace

KeyboardLightEngine::KeyboardLightEngine(uint32_t randomSeed) : random_(randomSeed) {
    ResetEffect();
    SetUpMode(lighting_.mode);
}

uint8_t KeyboardLightEngine::Level() const {
    return BrightnessLevel(lighting_.brightness);
}

Rgb KeyboardLightEngine::SingleColour() const {
    return {lighting_.red, lighting_.green, lighting_.blue};
}

Rgb KeyboardLightEngine::KeyColour(int position) const {
    return lighting_.multiColour ? kColourWheel[effect_.hue[position]] : SingleColour();
}

int KeyboardLightEngine::RandomHue() {
    return static_cast<int>(random_() % kWheelSize);
}

void KeyboardLightEngine::Paint(int position, const Rgb& colour, uint8_t brightness) {
    frame_[position] = {colour.red, colour.green, colour.blue, brightness};
}

// The common look of the reactive effects: the key's colour at level × reactive / 256.
void KeyboardLightEngine::PaintReactive(int position) {
    Paint(position, KeyColour(position), ScaleBrightness(Level(), effect_.reactive[position]));
}

// Lights a key fully, with a fresh random hue in multi-colour.
void KeyboardLightEngine::LightKey(int position) {
    if (!IsKeyPosition(position)) {
        return;
    }
    effect_.reactive[position] = kFull;
    if (lighting_.multiColour) {
        effect_.hue[position] = static_cast<uint8_t>(RandomHue());
    }
}

template <typename Fn>
void KeyboardLightEngine::ForEachGridKey(Fn&& fn) {
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            const int position = kKeyGrid[column][row];
            if (IsKeyPosition(position)) {
                fn(column, row, position);
            }
        }
    }
}

// Walks 170 steps of the key order; steps past the table are no key.
template <typename Fn>
void KeyboardLightEngine::ForEachOrderStep(Fn&& fn) {
    for (int step = 0; step < kKeyboardLightCount; ++step) {
        const int position = step < kOrderLength ? kKeyOrder[step] : kNoKey;
        if (IsKeyPosition(position)) {
            fn(step, position);
        }
    }
}

void KeyboardLightEngine::ResetEffect() {
    effect_.shared.phase = 0;
    effect_.frameCounter = 0;
    effect_.hue.fill(0);
    effect_.keyState.fill(KeyState::Idle);
    effect_.pressed.fill(false);
    effect_.reactive.fill(0);
    effect_.ripple = {};
    effect_.columnOffset = 0;
    effect_.dotFlags.fill(1);
    audioFeed_.fill(0);
}

void KeyboardLightEngine::SetUpMode(int mode) {
    switch (mode) {
        case KeyboardMode::kMiddleRipple:
            effect_.ripple.SetInAll(9, 6);
            break;
        case KeyboardMode::kTwinkle:
            ForEachGridKey([this](int column, int row, int position) {
                effect_.reactive[position] = kTwinklePreset[column][row];
                effect_.hue[position] = static_cast<uint8_t>(6 * column);
            });
            break;
        case KeyboardMode::kBouncingRipple:
            effect_.ripple.SetInAll(1, 0);
            break;
        case KeyboardMode::kCustomColours:
            break;
        case KeyboardMode::kSlowTwinkle:
            for (int column = 0; column < kGridColumns; ++column) {
                auto value = static_cast<uint8_t>(192 - 8 * column);
                for (const uint8_t position : kColumnLists[column]) {
                    const auto dropped = static_cast<uint8_t>(value - 35);
                    value = dropped < 192 ? static_cast<uint8_t>(value - 98) : dropped;
                    if (IsKeyPosition(position)) {
                        effect_.secondCounter[position] = value;
                        effect_.hue[position] = static_cast<uint8_t>(7 * column);
                    }
                }
            }
            break;
        default:
            for (int position = 0; position < kKeyboardLightCount; ++position) {
                effect_.hue[position] = static_cast<uint8_t>(33 * (position + 1) % kWheelSize);
            }
            break;
    }
}

void KeyboardLightEngine::RenderFrame(uint32_t nowMs) {
    switch (lighting_.mode) {
        case KeyboardMode::kLightsOff:
            FrameOff(frame_);
            break;
        case 1:
            FrameColumnWave();
            break;
        case 2:
            FrameColumnWaveFast();
            break;
        case 3:
            FrameKeyOrderWave();
            break;
        case 4:
            FrameSpectrum(frame_, lighting_, effect_.shared);
            break;
        case 5:
            FrameBreathing();
            break;
        case 6:
            FrameRingsStatic();
            break;
        case 7:
        case 25:
            FrameReactive();
            break;
        case 8:
            FrameRipple();
            break;
        case 9:
            FrameHorizontalRipple();
            break;
        case 10:
            FrameSparkle();
            break;
        case 11:
            FrameColourCycle();
            break;
        case 12:
            FrameRowWave();
            break;
        case 13:
            FrameMiddleRipple();
            break;
        case 14:
            FrameStagedShow();
            break;
        case 15:
            FrameTwinkle();
            break;
        case 16:
            FrameBouncingRipple();
            break;
        case 17:
            FramePaletteColour();
            break;
        case 18:
            FrameRings();
            break;
        case 19:
            FrameCustomColours();
            break;
        case 20:
            FrameOff(frame_);
            break;
        case 21:
            FrameSnake();
            break;
        case 22:
            FrameSlowTwinkle();
            break;
        case 23:
            FrameBlinkColours(frame_, lighting_, effect_.shared, nowMs);
            break;
        case 24:
            FrameStepPattern();
            break;
        case 26:
            FrameBreathingFour(frame_, lighting_, effect_.shared);
            break;
        case 27:
            FrameBlinkFour(frame_, lighting_, effect_.shared, nowMs);
            break;
        case 30:
            FrameHostColour();
            break;
        default:
            break;
    }
}

void KeyboardLightEngine::FrameColumnWave() {
    const bool multi = lighting_.multiColour != 0;
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, multi ? 192 : 96, phase, 1);
    ForEachGridKey([&](int column, int, int position) {
        const int offset = phase + 1 + 7 * column;
        if (multi) {
            Paint(position, kColourWheel[offset % 192], Level());
        } else {
            Paint(position, SingleColour(), ScaleBrightness(kWaveCurve[offset % 96], Level()));
        }
    });
}

void KeyboardLightEngine::FrameColumnWaveFast() {
    const bool multi = lighting_.multiColour != 0;
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, multi ? 192 : 128, phase, 2);
    ForEachGridKey([&](int column, int, int position) {
        if (multi) {
            Paint(position, kColourWheel[(phase + 2 * column) % 192], Level());
        } else {
            const uint8_t curve = kTwinkleCurve[(phase + 7 * column) % 128];
            Paint(position, SingleColour(), ScaleBrightness(curve, Level()));
        }
    });
}

void KeyboardLightEngine::FrameKeyOrderWave() {
    const bool multi = lighting_.multiColour != 0;
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, multi ? 192 : 96, phase, 1);
    for (int step = 0; step < kOrderLength; ++step) {
        const int position = kKeyOrder[step];
        if (!IsKeyPosition(position)) {
            continue;
        }
        const int offset = phase + 5 * step;
        if (multi) {
            Paint(position, kColourWheel[offset % 192], Level());
        } else {
            Paint(position, SingleColour(), ScaleBrightness(kWaveCurve[offset % 96], Level()));
        }
    }
}

void KeyboardLightEngine::FrameBreathing() {
    uint8_t& phase = effect_.shared.phase;
    phase = phase + 1 >= 128 ? 0 : static_cast<uint8_t>(phase + 1);
    const uint8_t brightness = ScaleBrightness(kBreathCurve[phase], Level());
    ForEachGridKey([&](int column, int, int position) {
        const Rgb colour = lighting_.multiColour ? kColourWheel[7 * column] : SingleColour();
        Paint(position, colour, brightness);
    });
}

void KeyboardLightEngine::FrameRingsStatic() {
    if (!lighting_.multiColour) {
        for (int position = 0; position < kFirstNonKeyPosition; ++position) {
            Paint(position, SingleColour(), Level());
        }
        return;
    }
    for (int ring = 0; ring < kRingCount; ++ring) {
        int hue = 150 - 12 * (ring + 1);
        if (hue < 0) {
            hue = 150;
        }
        for (const uint8_t position : kRings[ring]) {
            if (IsKeyPosition(position)) {
                Paint(position, kColourWheel[hue], Level());
            }
        }
    }
}

void KeyboardLightEngine::FrameReactive() {
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        uint8_t& reactive = effect_.reactive[position];
        if (effect_.keyState[position] == KeyState::Held) {
            reactive = AddSaturated(reactive, 15);
        } else if (effect_.keyState[position] == KeyState::Released) {
            reactive = AddSaturated(reactive, -5);
        }
        PaintReactive(position);
    }
}

void KeyboardLightEngine::FrameRipple() {
    MarkRipple();
    SpreadRipple();
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        FadeReactiveKey(effect_.reactive, position, 8);
        effect_.hue[position] = static_cast<uint8_t>((effect_.hue[position] + 7) % kWheelSize);
        PaintReactive(position);
    }
}

void KeyboardLightEngine::FrameHorizontalRipple() {
    MarkRipple();
    ShiftRipple();
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        FadeReactiveKey(effect_.reactive, position, 9);
        PaintReactive(position);
    }
}

void KeyboardLightEngine::FrameSparkle() {
    for (int pick = 0; pick < 6; ++pick) {
        const int orderIndex = kSparkleList[random_() % kSparkleCount];
        const int position = orderIndex < kOrderLength ? kKeyOrder[orderIndex] : kNoKey;
        if (IsKeyPosition(position)) {
            effect_.hue[position] = static_cast<uint8_t>(RandomHue());
            effect_.reactive[position] = kFull;
        }
    }
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        FadeReactiveKey(effect_.reactive, position, 10);
        PaintReactive(position);
    }
}

void KeyboardLightEngine::FrameColourCycle() {
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        uint8_t& hue = effect_.hue[position];
        hue = hue >= 191 ? 0 : static_cast<uint8_t>(hue + 1);
        Paint(position, kColourWheel[hue], Level());
    }
}

void KeyboardLightEngine::FrameRowWave() {
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, 192, phase, 1);
    ForEachGridKey([&](int, int row, int position) {
        Paint(position, kColourWheel[(phase + 1 + 24 * row) % 192], Level());
    });
}

void KeyboardLightEngine::FrameMiddleRipple() {
    constexpr int kColumn = 9;
    const uint8_t bits = effect_.ripple.Combined(kColumn);
    if (bits == 0x01) {
        effect_.ripple.SetInAll(kColumn, 0);
    } else if (bits == 0x40) {
        effect_.ripple.SetInAll(kColumn, 6);
    }
    ++effect_.frameCounter;
    if (effect_.frameCounter % 2 == 0) {
        MarkRipple();
        SpreadRipple();
    }
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        FadeReactiveKey(effect_.reactive, position, 13);
        PaintReactive(position);
    }
}

void KeyboardLightEngine::FrameStagedShow() {
    constexpr int kPairStageEnd = 30;
    constexpr int kPairWaitKey = 72;
    constexpr int kRippleStartKey = 52;
    constexpr int kRippleEndKey = 125;
    uint8_t& stage = effect_.frameCounter;
    uint8_t& phase = effect_.shared.phase;
    switch (stage) {
        case 0:
            if (phase >= kShowSteps) {
                phase = 0;
            }
            for (const uint8_t position : kShowPattern[phase]) {
                LightKey(position);
            }
            if (++phase >= kShowSteps) {
                stage = 1;
                phase = 0;
            }
            break;
        case 1:
            if (phase <= kPairStageEnd) {
                for (const uint8_t position : kPairPattern[phase % kPairCount]) {
                    LightKey(position);
                }
                ++phase;
            } else if (effect_.reactive[kPairWaitKey] == 0) {
                stage = 2;
                phase = 0;
            }
            break;
        case 2:
            StartRipple(kRippleStartKey, kKeyPress);
            stage = 3;
            break;
        case 3:
            MarkRipple();
            SpreadRipple();
            if (effect_.reactive[kRippleEndKey] != 0) {
                stage = 4;
            }
            break;
        default:
            if (effect_.reactive[kRippleEndKey] == 0) {
                stage = 0;
                phase = 0;
            }
            break;
    }
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        FadeReactiveKey(effect_.reactive, position, 14);
        PaintReactive(position);
    }
}

void KeyboardLightEngine::FrameTwinkle() {
    ForEachGridKey([&](int, int, int position) {
        uint8_t& counter = effect_.reactive[position];
        const int next = counter + 2;
        if (next >= 192) {
            counter = 0;
            effect_.hue[position] = static_cast<uint8_t>(RandomHue());
        } else {
            counter = static_cast<uint8_t>(next);
        }
        Paint(position, KeyColour(position), ScaleBrightness(kTwinkleCurve[counter], Level()));
    });
}

void KeyboardLightEngine::FrameBouncingRipple() {
    if (effect_.ripple.Combined(1) == 0x01) {
        effect_.ripple.SetInAll(1, 0);
    }
    if (effect_.ripple.Combined(22) == 0x40) {
        effect_.ripple.SetInAll(22, 6);
    }
    MarkRipple();
    SpreadRipple();
    ForEachOrderStep([&](int, int position) {
        FadeReactiveKey(effect_.reactive, position, 16);
        PaintReactive(position);
    });
}

void KeyboardLightEngine::FramePaletteColour() {
    int hue = 174;
    switch (lighting_.FurtherSetting()) {
        case 1:
            hue = 25;
            break;
        case 2:
            hue = 70;
            break;
        case 3:
            hue = 95;
            break;
        default:
            break;
    }
    for (int position = 0; position < kKeyboardLightCount; ++position) {
        Paint(position, kColourWheel[hue], Level());
    }
}

void KeyboardLightEngine::FrameRings() {
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, 192, phase, 1);
    for (int ring = 0; ring < kRingCount; ++ring) {
        const Rgb& colour = kColourWheel[(phase + 7 * (ring + 1)) % 192];
        for (const uint8_t position : kRings[ring]) {
            if (IsKeyPosition(position)) {
                Paint(position, colour, Level());
            }
        }
    }
}

void KeyboardLightEngine::FrameCustomColours() {
    for (int position = 0; position < kFirstNonKeyPosition; ++position) {
        frame_[position].brightness = Level();
    }
}

void KeyboardLightEngine::FrameSnake() {
    constexpr int kSteps = kKeyboardLightCount;
    constexpr uint8_t kHeadLevel = 254;
    uint8_t& head = effect_.shared.phase;
    const auto lightHead = [this](int index) {
        const int position = index < kOrderLength ? kSnakeOrder[index] : kNoKey;
        if (IsKeyPosition(position)) {
            effect_.reactive[position] = kHeadLevel;
        }
    };
    if (lighting_.direction != 0) {
        if (head < kSteps) {
            lightHead(head);
            ++head;
        } else {
            head = 0;
        }
    } else if (head > 0) {
        lightHead(head);
        --head;
    } else {
        head = kSteps;
    }
    ForEachOrderStep([&](int, int position) {
        FadeReactiveKey(effect_.reactive, position, 21);
        PaintReactive(position);
    });
}

void KeyboardLightEngine::FrameSlowTwinkle() {
    ForEachOrderStep([&](int, int position) {
        uint8_t& counter = effect_.secondCounter[position];
        const int next = counter + 1;
        if (next >= 192) {
            counter = 0;
            effect_.hue[position] = static_cast<uint8_t>(RandomHue());
        } else {
            counter = static_cast<uint8_t>(next);
        }
        Paint(position, KeyColour(position), ScaleBrightness(kTwinkleCurve[counter], Level()));
    });
}

void KeyboardLightEngine::FrameStepPattern() {
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, kStepPatternSteps, phase, 1);
    for (const uint8_t position : kStepPattern[phase]) {
        if (position < kKeyboardLightCount) {
            effect_.reactive[position] = kFull;
            effect_.hue[position] = 0;
        }
    }
    for (int position = 0; position < kKeyboardLightCount; ++position) {
        uint8_t& reactive = effect_.reactive[position];
        uint8_t& hue = effect_.hue[position];
        reactive = AddSaturated(reactive, -5);
        hue = AddSaturated(hue, 3);
        if (lighting_.multiColour) {
            Paint(position, kColourWheel[hue], Level());
        } else {
            Paint(position, SingleColour(), ScaleBrightness(Level(), reactive));
        }
    }
}

void KeyboardLightEngine::FrameHostColour() {
    for (int position = 0; position < kKeyboardLightCount; ++position) {
        Paint(position, effect_.hostColour, Level());
    }
}

void KeyboardLightEngine::OnKeyEvent(int position, int state) {
    if (position < 0 || position >= kKeyboardLightCount ||
        (state != kKeyPress && state != kKeyRelease)) {
        return;
    }
    switch (lighting_.mode) {
        case 7:
            effect_.keyState[position] = state == kKeyPress ? KeyState::Held : KeyState::Released;
            effect_.reactive[position] = kFull;
            effect_.hue[position] = static_cast<uint8_t>(RandomHue());
            break;
        case 8:
        case 9:
            StartRipple(position, state);
            break;
        case 25:
            if (state == kKeyPress) {
                PressReactiveGroup(position);
            } else {
                ReleaseReactiveGroup(position);
            }
            break;
        default:
            break;
    }
}

void KeyboardLightEngine::PressReactiveGroup(int position) {
    effect_.pressed[position] = true;
    effect_.keyState[position] = KeyState::Held;
    effect_.reactive[position] = kFull;
    const auto cell = KeyGeometry::CellOf(position);
    if (!cell) {
        return;
    }
    for (const NeighbourRule& rule : kReactiveNeighbours) {
        const int neighbour =
            KeyGeometry::PositionAt(cell->column + rule.columnOffset, cell->row + rule.rowOffset);
        if (IsKeyPosition(neighbour)) {
            effect_.keyState[neighbour] = KeyState::Held;
            effect_.reactive[neighbour] = AddSaturated(effect_.reactive[neighbour], rule.rise);
        }
    }
}

// Only keys the user holds down keep their neighbours lit; neighbours merely lit by a press
// cover nobody, so every glow fades once its keys are up.
bool KeyboardLightEngine::CoveredByPressedKey(int position) const {
    if (effect_.pressed[position]) {
        return true;
    }
    const auto cell = KeyGeometry::CellOf(position);
    if (!cell) {
        return false;
    }
    for (const NeighbourRule& rule : kReactiveNeighbours) {
        const int other =
            KeyGeometry::PositionAt(cell->column - rule.columnOffset, cell->row - rule.rowOffset);
        if (other < kKeyboardLightCount && effect_.pressed[other]) {
            return true;
        }
    }
    return false;
}

void KeyboardLightEngine::ReleaseReactiveGroup(int position) {
    effect_.pressed[position] = false;
    const auto cell = KeyGeometry::CellOf(position);
    if (cell) {
        for (const NeighbourRule& rule : kReactiveNeighbours) {
            const int neighbour = KeyGeometry::PositionAt(cell->column + rule.columnOffset,
                                                          cell->row + rule.rowOffset);
            if (IsKeyPosition(neighbour) && !CoveredByPressedKey(neighbour)) {
                effect_.keyState[neighbour] = KeyState::Released;
                effect_.reactive[neighbour] = AddSaturated(effect_.reactive[neighbour], -rule.fall);
            }
        }
    }
    if (!CoveredByPressedKey(position)) {
        effect_.keyState[position] = KeyState::Released;
    }
}

void KeyboardLightEngine::StartRipple(int position, int state) {
    if (state != kKeyPress) {
        return;
    }
    if (const auto cell = KeyGeometry::CellOf(position)) {
        effect_.ripple.SetInAll(cell->column, cell->row);
    }
}

void KeyboardLightEngine::MarkRipple() {
    for (int column = 0; column < kGridColumns; ++column) {
        const uint8_t bits = effect_.ripple.Combined(column);
        for (int row = 0; row < kGridRows; ++row) {
            if ((bits & (1u << row)) != 0) {
                LightKey(kKeyGrid[column][row]);
            }
        }
    }
}

void KeyboardLightEngine::SpreadRipple() {
    const RippleBitmaps old = effect_.ripple;
    RippleBitmaps& next = effect_.ripple;
    for (int k = 0; k < kGridColumns; ++k) {
        const uint8_t rightA = k + 1 < kGridColumns ? old.a[k + 1] : 0;
        const uint8_t rightD = k + 1 < kGridColumns ? old.d[k + 1] : 0;
        const uint8_t leftB = k > 0 ? old.b[k - 1] : 0;
        const uint8_t leftC = k > 0 ? old.c[k - 1] : 0;
        next.a[k] = static_cast<uint8_t>((old.a[k] >> 1) | rightA);
        next.d[k] = static_cast<uint8_t>((old.d[k] << 1) | rightD);
        next.b[k] = static_cast<uint8_t>((old.b[k] >> 1) | leftB);
        next.c[k] = static_cast<uint8_t>((old.c[k] << 1) | leftC);
    }
}

void KeyboardLightEngine::ShiftRipple() {
    RippleBitmaps& ripple = effect_.ripple;
    ripple.a.fill(0);
    ripple.c.fill(0);
    std::shift_left(ripple.d.begin(), ripple.d.end(), 1);
    ripple.d.back() = 0;
    std::shift_right(ripple.b.begin(), ripple.b.end(), 1);
    ripple.b.front() = 0;
}
