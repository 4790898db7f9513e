#pragma once
// The keyboard's software lighting engine: turns the lighting state into frames, one call per
// effect step, for the picture on the page and for the host-driven modes. Not thread-safe: one
// owner serialises every call (KeyboardLighting does).

#include <cstdint>
#include <random>
#include <span>

#include "lighting/KeyboardEffectState.h"
#include "lighting/LightingModes.h"
#include "lighting/LightingTypes.h"

// Key event states as the input hook reports them.
inline constexpr int kKeyPress = 1;
inline constexpr int kKeyRelease = 2;

class KeyboardLightEngine {
public:
    explicit KeyboardLightEngine(uint32_t randomSeed = 1);

    LightingState& Lighting() { return lighting_; }
    const LightingState& Lighting() const { return lighting_; }
    AudioLightingSettings& AudioLighting() { return audio_; }
    const AudioLightingSettings& AudioLighting() const { return audio_; }
    KeyboardFrame& Frame() { return frame_; }
    const KeyboardFrame& Frame() const { return frame_; }
    KeyboardEffectState& Effect() { return effect_; }
    const KeyboardEffectState& Effect() const { return effect_; }

    // Clears the phase, stage, hues, key states, reactive levels, ripples and audio buffers.
    void ResetEffect();
    // Prepares the effect state a mode starts from (after ResetEffect). Mode 19's set-up reads
    // the keyboard's custom colours, which is the device's job; nothing happens here for it.
    void SetUpMode(int mode);

    // One frame of the current mode (0 is all lights off, 1-30). Modes 28 and 29 and numbers
    // without an effect leave the frame alone: the effect-list player and RenderAudioFrame
    // draw them.
    void RenderFrame(uint32_t nowMs);
    // One frame of mode 29 by the audio style; consumes the last spectrum delivery.
    void RenderAudioFrame();

    // A key press (1) or release (2) at a light position, for the reactive modes 7, 8, 9, 25.
    void OnKeyEvent(int position, int state);

    void StartRipple(int position, int state);
    void MarkRipple();
    void SpreadRipple();
    void ShiftRipple();

    // 25 little-endian signed 32-bit levels (100 bytes); a shorter delivery leaves the rest 0.
    void FeedAudioSpectrum(std::span<const uint8_t> bytes);
    // Host colour of mode 30: the first three values as red, green, blue (bounded to 0-255).
    void FeedAudioLevels(std::span<const int32_t> values);

    int BeatTotal() const { return beatTotal_; }

private:
    uint8_t Level() const;
    Rgb SingleColour() const;
    Rgb KeyColour(int position) const;
    int RandomHue();
    void Paint(int position, const Rgb& colour, uint8_t brightness);
    void PaintReactive(int position);
    void LightKey(int position);
    template <typename Fn>
    void ForEachGridKey(Fn&& fn);
    template <typename Fn>
    void ForEachOrderStep(Fn&& fn);

    void FrameColumnWave();
    void FrameColumnWaveFast();
    void FrameKeyOrderWave();
    void FrameBreathing();
    void FrameRingsStatic();
    void FrameReactive();
    void FrameRipple();
    void FrameHorizontalRipple();
    void FrameSparkle();
    void FrameColourCycle();
    void FrameRowWave();
    void FrameMiddleRipple();
    void FrameStagedShow();
    void FrameTwinkle();
    void FrameBouncingRipple();
    void FramePaletteColour();
    void FrameRings();
    void FrameCustomColours();
    void FrameSnake();
    void FrameSlowTwinkle();
    void FrameStepPattern();
    void FrameHostColour();

    void PressReactiveGroup(int position);
    void ReleaseReactiveGroup(int position);
    bool CoveredByPressedKey(int position) const;

    // Audio styles of mode 29.
    Rgb BarColour(uint8_t hue) const;
    Rgb BackgroundColour() const;
    bool Dim(int position) const;
    void PaintBar(int position, const Rgb& colour);
    void PaintOutsideBar(int position, bool fade, const Rgb& barColour);
    void AudioColumnBars(const AudioLevels& levels);
    void AudioMirroredRowBars(const AudioLevels& levels);
    void AudioBeatRipples();
    void AudioRings(const AudioLevels& levels);
    void AudioFallingDots(const AudioLevels& levels);
    void AudioRowBars(const AudioLevels& levels);
    void AudioAlternatingRowBars(const AudioLevels& levels);
    void RunBeatDetector();

    LightingState lighting_;
    AudioLightingSettings audio_;
    KeyboardFrame frame_{};
    KeyboardEffectState effect_;
    AudioLevels audioFeed_{};
    int beatTotal_ = 0;
    std::minstd_rand random_;
};
