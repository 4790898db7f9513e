// Mode 29: the seven spectrum renderings of the keyboard and the beat detector.

#include <algorithm>

#include "lighting/KeyGeometry.h"
#include "lighting/KeyboardLightEngine.h"
#include "lighting/LightingTables.h"
#include "lighting/SharedFrames.h"

using namespace LightTables;

namespace {

constexpr int kDimLimit = 10;
constexpr int kBeatLimit = 70;
constexpr int kBeatRippleKey = 51;
// Levels above this are all equally loud; the bound keeps the level arithmetic in range.
constexpr int32_t kLoudestLevel = 1'000'000;

enum class NegativeLevel { Keep, Short };

// s = 600 - v × 600 / 2000: a louder level gives a smaller value and a longer bar. A negative
// level from the audio source counts as silence.
int LevelValue(int32_t level, NegativeLevel negative) {
    const int v = std::clamp(level, 0, kLoudestLevel);
    const int s = 600 - v * 600 / 2000;
    return (s < 0 && negative == NegativeLevel::Short) ? 500 : s;
}

// Sums consecutive levels in groups of the given sizes, each sum divided by 3.
template <size_t N>
std::array<int32_t, N> Bands(const AudioLevels& levels, const std::array<int, N>& sizes) {
    std::array<int32_t, N> bands{};
    int next = 0;
    for (size_t band = 0; band < N; ++band) {
        int sum = 0;
        for (int i = 0; i < sizes[band]; ++i) {
            sum += std::clamp(levels[next++], 0, kLoudestLevel);
        }
        bands[band] = sum / 3;
    }
    return bands;
}

uint8_t NextHue(int hue, int step) {
    return static_cast<uint8_t>((hue + step) % kWheelSize);
}

}  // namespace

Rgb KeyboardLightEngine::BarColour(uint8_t hue) const {
    if (audio_.barMultiColour) {
        return kColourWheel[hue];
    }
    return {audio_.barRed, audio_.barGreen, audio_.barBlue};
}

Rgb KeyboardLightEngine::BackgroundColour() const {
    return {audio_.backgroundRed, audio_.backgroundGreen, audio_.backgroundBlue};
}

bool KeyboardLightEngine::Dim(int position) const {
    return position < 0 || position >= kKeyboardLightCount ||
           effect_.reactive[position] < kDimLimit;
}

void KeyboardLightEngine::PaintBar(int position, const Rgb& colour) {
    effect_.reactive[position] = 255;
    Paint(position, colour, ScaleBrightness(Level(), 255));
}

void KeyboardLightEngine::PaintOutsideBar(int position, bool fade, const Rgb& barColour) {
    if (fade) {
        FadeReactiveKey(effect_.reactive, position, KeyboardMode::kAudio);
    }
    const uint8_t reactive = effect_.reactive[position];
    if (reactive >= kDimLimit) {
        Paint(position, barColour, ScaleBrightness(Level(), reactive));
    } else {
        Paint(position, BackgroundColour(), Level());
    }
}

void KeyboardLightEngine::FeedAudioSpectrum(std::span<const uint8_t> bytes) {
    audioFeed_.fill(0);
    const size_t count = std::min(bytes.size() / 4, audioFeed_.size());
    for (size_t i = 0; i < count; ++i) {
        const uint32_t raw = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                             static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
        audioFeed_[i] = static_cast<int32_t>(raw);
    }
    if (lighting_.mode == KeyboardMode::kAudio && audio_.style == 2) {
        RunBeatDetector();
    }
}

void KeyboardLightEngine::RunBeatDetector() {
    int sum = 0;
    for (const int32_t level : audioFeed_) {
        sum += LevelValue(level, NegativeLevel::Short);
    }
    const int average = sum / kAudioLevelCount;
    beatTotal_ += 25 - average * 25 / 600;
    if (beatTotal_ > kBeatLimit) {
        beatTotal_ = 0;
        StartRipple(kBeatRippleKey, kKeyPress);
    }
    audioFeed_.fill(0);
}

void KeyboardLightEngine::FeedAudioLevels(std::span<const int32_t> values) {
    if (values.size() < 3) {
        return;
    }
    const auto channel = [](int32_t value) {
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    };
    effect_.hostColour = {channel(values[0]), channel(values[1]), channel(values[2])};
}

void KeyboardLightEngine::RenderAudioFrame() {
    const AudioLevels levels = audioFeed_;
    audioFeed_.fill(0);
    if (audio_.style != 3 && audio_.style <= 6) {
        effect_.shared.phase = StepPhase(lighting_.direction, kWheelSize, effect_.shared.phase, 1);
    }
    switch (audio_.style) {
        case 0:
            AudioColumnBars(levels);
            break;
        case 1:
            AudioMirroredRowBars(levels);
            break;
        case 2:
            AudioBeatRipples();
            break;
        case 3:
            AudioRings(levels);
            break;
        case 4:
            AudioFallingDots(levels);
            break;
        case 5:
            AudioRowBars(levels);
            break;
        case 6:
            AudioAlternatingRowBars(levels);
            break;
        default:
            break;
    }
}

void KeyboardLightEngine::AudioColumnBars(const AudioLevels& levels) {
    uint8_t hue = effect_.shared.phase;
    for (int column = 0; column < kGridColumns; ++column) {
        hue = NextHue(hue, 10);
        const int top = (LevelValue(levels[column], NegativeLevel::Keep) + 100) * 6 / 600;
        for (int row = 0; row < kGridRows; ++row) {
            const int position = kKeyGrid[column][row];
            if (!IsKeyPosition(position)) {
                continue;
            }
            if (row >= top) {
                PaintBar(position, BarColour(hue));
            } else {
                const bool fade = row == 0 || Dim(KeyGeometry::PositionAt(column, row - 1));
                PaintOutsideBar(position, fade, BarColour(hue));
            }
        }
    }
}

void KeyboardLightEngine::AudioMirroredRowBars(const AudioLevels& levels) {
    constexpr int kLeftColumns = 9;
    uint8_t& offset = effect_.columnOffset;
    offset = StepPhase(lighting_.direction, kAudioLevelCount, offset, 1);
    for (int row = 0; row < kGridRows; ++row) {
        const int left =
            LevelValue(levels[(offset + 3 * (row + 1)) % kAudioLevelCount], NegativeLevel::Short);
        const int right = LevelValue(levels[2 * row + 1], NegativeLevel::Short);
        const int leftStart = (left + 100) * 12 / 600;
        const int rightEnd = 21 - (right + 100) * 12 / 600;
        uint8_t hue = effect_.shared.phase;
        for (int column = 0; column < kGridColumns; ++column) {
            hue = NextHue(hue, 7);
            const int position = kKeyGrid[column][row];
            if (!IsKeyPosition(position)) {
                continue;
            }
            bool inside = false;
            bool fade = false;
            if (column < kLeftColumns) {
                inside = column >= leftStart;
                fade = column == 0 || Dim(KeyGeometry::PositionAt(column - 1, row));
            } else {
                inside = column <= rightEnd;
                fade = column >= 21 || Dim(KeyGeometry::PositionAt(column + 1, row));
            }
            if (inside) {
                PaintBar(position, BarColour(hue));
            } else {
                PaintOutsideBar(position, fade, BarColour(hue));
            }
        }
    }
}

void KeyboardLightEngine::AudioBeatRipples() {
    MarkRipple();
    SpreadRipple();
    for (int position = 0; position < kKeyboardLightCount; ++position) {
        uint8_t& hue = effect_.hue[position];
        hue = NextHue(hue, 9);
        PaintOutsideBar(position, true, BarColour(hue));
    }
}

void KeyboardLightEngine::AudioRings(const AudioLevels& levels) {
    int sum = 0;
    for (const int32_t level : levels) {
        sum += LevelValue(level, NegativeLevel::Short);
    }
    const int loudness = std::clamp(sum / kAudioLevelCount * 20 / 600, 0, 20);
    uint8_t& phase = effect_.shared.phase;
    phase = StepPhase(lighting_.direction, kWheelSize, phase, static_cast<uint8_t>(loudness));
    for (int ring = 0; ring < kRingCount; ++ring) {
        const bool inside = ring < 20 - loudness;
        const Rgb& colour = kColourWheel[(phase + 9 * (ring + 1)) % kWheelSize];
        for (const uint8_t position : kRings[ring]) {
            if (!KeyGeometry::KeyOrderIndexOf(position)) {
                continue;
            }
            if (inside) {
                PaintBar(position, colour);
            } else {
                FadeReactiveKey(effect_.reactive, position, 0);
                frame_[position].brightness = ScaleBrightness(Level(), effect_.reactive[position]);
            }
        }
    }
}

void KeyboardLightEngine::AudioFallingDots(const AudioLevels& levels) {
    constexpr int kBottomRow = kGridRows - 1;
    constexpr int kDotFadeLimit = 5;
    for (int column = 0; column < kGridColumns; ++column) {
        const int bottom = kKeyGrid[column][kBottomRow];
        if (!IsKeyPosition(bottom)) {
            continue;
        }
        const int level = levels[(effect_.columnOffset + column + 1) % kAudioLevelCount];
        const int top = (LevelValue(level, NegativeLevel::Keep) + 100) * 6 / 600;
        for (int row = 0; row < kGridRows; ++row) {
            const int position = kKeyGrid[column][row];
            if (!IsKeyPosition(position)) {
                continue;
            }
            const int above = KeyGeometry::PositionAt(column, row - 1);
            const bool fade =
                row == 0 || above >= kKeyboardLightCount || effect_.reactive[above] < kDotFadeLimit;
            const Rgb colour = audio_.barMultiColour
                                   ? kColourWheel[effect_.hue[position]]
                                   : Rgb{audio_.barRed, audio_.barGreen, audio_.barBlue};
            PaintOutsideBar(position, fade, colour);
        }
        uint8_t& dot = effect_.dotFlags[column];
        if (dot != 0 && effect_.reactive[bottom] < kDimLimit) {
            dot = 0;
        }
        if (dot != 0) {
            continue;
        }
        // The dot shows from the next frame: this frame's colours were computed before it lit.
        for (int row = std::max(top, 0); row < kGridRows; ++row) {
            const int position = kKeyGrid[column][row];
            if (IsKeyPosition(position)) {
                effect_.reactive[position] = 255;
                dot = 1;
                break;
            }
        }
    }
}

void KeyboardLightEngine::AudioRowBars(const AudioLevels& levels) {
    const auto bands = Bands(levels, std::array<int, 6>{2, 3, 3, 4, 5, 7});
    for (int row = 0; row < kGridRows; ++row) {
        const int value = LevelValue(bands[5 - row], NegativeLevel::Short);
        const int end = 23 - (value + 100) * 23 / 600;
        uint8_t hue = effect_.shared.phase;
        for (int column = 0; column < kGridColumns; ++column) {
            hue = NextHue(hue, 3);
            const int position = kKeyGrid[column][row];
            if (!IsKeyPosition(position)) {
                continue;
            }
            if (column <= end) {
                PaintBar(position, BarColour(hue));
            } else {
                const bool fade = column >= 21 || Dim(KeyGeometry::PositionAt(column + 1, row));
                PaintOutsideBar(position, fade, BarColour(hue));
            }
        }
    }
}

void KeyboardLightEngine::AudioAlternatingRowBars(const AudioLevels& levels) {
    const auto bands = Bands(levels, std::array<int, 6>{2, 2, 3, 4, 5, 5});
    for (int row = 0; row < kGridRows; ++row) {
        const int length = LevelValue(bands[row], NegativeLevel::Short) * 23 / 600;
        const bool even = row % 2 == 0;
        uint8_t hue = effect_.shared.phase;
        for (int column = 0; column < kGridColumns; ++column) {
            const int position = kKeyGrid[column][row];
            if (!IsKeyPosition(position)) {
                continue;
            }
            const bool inside = even ? column >= length : column <= 23 - length;
            const Rgb colour = BarColour(hue);
            if (inside) {
                PaintBar(position, colour);
            } else {
                const bool fade =
                    even ? (column <= 1 || Dim(KeyGeometry::PositionAt(column - 1, row)))
                         : (column >= 21 || Dim(KeyGeometry::PositionAt(column + 1, row)));
                PaintOutsideBar(position, fade, colour);
            }
            const bool tookBarColour = inside || effect_.reactive[position] >= kDimLimit;
            if (audio_.barMultiColour && tookBarColour) {
                hue = NextHue(hue, 2);
            }
        }
    }
}
