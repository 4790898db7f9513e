#include "lighting/UserLightEffects.h"

#include <algorithm>

#include "lighting/LightingTables.h"
#include "lighting/SharedFrames.h"

using namespace LightTables;

namespace {

constexpr std::array<uint8_t, kLevelCount> kStepGates = {8, 6, 4, 2, 1};
constexpr std::array<uint8_t, kLevelCount> kColourCycleGates = {8, 5, 3, 1, 0};

void Fill(std::span<LightValue> frame, const Rgb& colour, uint8_t brightness) {
    std::fill(frame.begin(), frame.end(),
              LightValue{colour.red, colour.green, colour.blue, brightness});
}

uint8_t Advance(uint8_t phase, int range) {
    return phase + 1 >= range ? 0 : static_cast<uint8_t>(phase + 1);
}

uint32_t BlinkPeriodMs(int speed) {
    return kBlinkPeriods[BoundedLevel(speed)] * 200u;
}

}  // namespace

void EffectListPlayer::SetSteps(std::vector<LightEffectStep> steps) {
    steps_ = std::move(steps);
    index_ = 0;
    passCounter_ = 0;
    phase_ = 0;
    started_ = false;
    blinkOn_ = false;
    blinkColourIndex_ = 0;
}

void EffectListPlayer::Play(std::span<LightValue> frame, uint32_t nowMs, int deviceSpeed) {
    if (!started_) {
        started_ = true;
        stepStartMs_ = nowMs;
        lastToggleMs_ = nowMs;
    }
    if (index_ >= steps_.size()) {
        index_ = 0;
    }
    if (steps_.empty()) {
        FrameOff(frame);
        return;
    }
    const LightEffectStep step = steps_[index_];
    const Rgb stepColour{step.red, step.green, step.blue};
    const uint8_t level = BrightnessLevel(step.brightness);
    const int speed = BoundedLevel(step.speed);
    ++passCounter_;

    switch (step.type) {
        case 0:
            if (passCounter_ >= kStepGates[speed]) {
                phase_ = Advance(phase_, 128);
                passCounter_ = 0;
                const Rgb colour = step.multiColour ? kColourWheel[0] : stepColour;
                Fill(frame, colour, ScaleBrightness(level, kBreathCurve[phase_]));
            }
            break;
        case 1:
            if (passCounter_ >= kStepGates[speed]) {
                phase_ = Advance(phase_, 9);
                passCounter_ = 0;
                Fill(frame, stepColour, level);
            }
            break;
        case 2:
            phase_ = Advance(phase_, 128);
            if (passCounter_ >= kStepGates[speed]) {
                passCounter_ = 0;
            }
            if (nowMs - lastToggleMs_ >= BlinkPeriodMs(deviceSpeed)) {
                blinkOn_ = !blinkOn_;
                lastToggleMs_ = nowMs;
                blinkColourIndex_ = phase_ + 14 >= 192 ? 0 : static_cast<uint8_t>(phase_ + 14);
            }
            if (!blinkOn_) {
                FrameOff(frame);
            } else {
                Fill(frame, step.multiColour ? kColourWheel[blinkColourIndex_] : stepColour, level);
            }
            break;
        case 4:
            if (passCounter_ >= kStepGates[speed]) {
                phase_ = Advance(phase_, 192);
                passCounter_ = 0;
                int hue = step.direction ? 192 - phase_ : phase_ + 1;
                if (hue == 192) {
                    hue = step.direction ? 191 : 0;
                }
                hue %= 192;
                for (LightValue& light : frame) {
                    if (step.multiColour) {
                        const Rgb& colour = kColourWheel[hue];
                        light = {colour.red, colour.green, colour.blue, level};
                        hue = (hue + 12) % 192;
                    } else {
                        hue = (hue + 12) % 96;
                        light = {step.red, step.green, step.blue,
                                 ScaleBrightness(level, kWaveCurve[hue])};
                    }
                }
            }
            break;
        case 5:
            if (passCounter_ >= kColourCycleGates[speed]) {
                phase_ = Advance(phase_, 192);
                passCounter_ = 0;
                Fill(frame, kColourWheel[phase_], level);
            }
            break;
        default:
            break;
    }

    if (passCounter_ == 255) {
        passCounter_ = 0;
    }
    if (static_cast<int64_t>(nowMs - stepStartMs_) > static_cast<int64_t>(step.timeMs)) {
        index_ = (index_ + 1) % steps_.size();
        stepStartMs_ = nowMs;
    }
}

void LightRecordSet::SetRecords(std::vector<LightRecord> records, uint32_t nowMs) {
    records_ = std::move(records);
    running_.assign(records_.size(), Running{});
    for (size_t k = 0; k < records_.size(); ++k) {
        running_[k].lastFlipMs = nowMs;
        running_[k].blinkPeriodMs = BlinkPeriodMs(records_[k].speed);
    }
}

void LightRecordSet::Apply(std::span<LightValue> frame, uint32_t nowMs) {
    const size_t count = std::min(records_.size(), frame.size());
    for (size_t k = 0; k < count; ++k) {
        const LightRecord& record = records_[k];
        Running& run = running_[k];
        const Rgb recordColour{record.red, record.green, record.blue};
        const uint8_t level = BrightnessLevel(record.brightness);
        const int speed = BoundedLevel(record.speed);
        auto paint = [&frame, k](const Rgb& colour, uint8_t brightness) {
            frame[k] = {colour.red, colour.green, colour.blue, brightness};
        };

        // Blink timing, hue step included, runs for every record whatever its type.
        if (nowMs - run.lastFlipMs >= run.blinkPeriodMs) {
            run.blinkOn = !run.blinkOn;
            run.lastFlipMs = nowMs;
            run.hue = run.hue + 14 > 191 ? 0 : static_cast<uint8_t>(run.hue + 14);
        }

        switch (record.type) {
            case 0:
                if (!record.present) {
                    break;
                }
                run.phase = static_cast<uint8_t>(run.phase + speed + 4);
                if (run.phase >= 128) {
                    run.phase = 0;
                    run.hue = run.hue + 1 > 192 ? 191 : static_cast<uint8_t>(run.hue + 1);
                }
                paint(record.multiColour ? kColourWheel[run.hue] : recordColour,
                      ScaleBrightness(kBreathCurve[run.phase], level));
                break;
            case 1:
                paint(recordColour, level);
                break;
            case 2:
                if (!run.blinkOn) {
                    paint({}, 0);
                } else {
                    paint(record.multiColour ? kColourWheel[run.hue] : recordColour, level);
                }
                break;
            case 3:
                if (!record.present) {
                    break;
                }
                if (++run.counter >= kStepGates[speed]) {
                    run.counter = 0;
                    run.hue = run.hue >= 191 ? 0 : static_cast<uint8_t>(run.hue + 1);
                }
                paint(kColourWheel[run.hue], level);
                break;
            case 4:
                paint({}, 0);
                break;
            default:
                break;
        }
    }
}
