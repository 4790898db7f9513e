#pragma once
// The record button that pulses while a recording runs: its normal image becomes the
// "redioimage" picture, fading between full and faint every 50 ms. The pulse timer runs only
// while pulsing and while the button is on screen; an idle button does no work.

#include "dui/CButtonUI.h"

class CRedioMacroButtonUI : public dui::CButtonUI {
public:
    static constexpr unsigned kPulseTimerId = 100;
    static constexpr unsigned kPulseIntervalMs = 50;
    static constexpr int kFadeStep = 20;
    static constexpr int kFadeFull = 255;
    static constexpr int kFadeFaint = 80;

    QString GetClass() const override { return QStringLiteral("RedioMacroButton"); }
    void SetAttribute(const QString& name, const QString& value) override;
    void DoEvent(dui::TEventUI& event) override;

    // Starts or stops the pulse; stopping gives the button back the image it had before.
    void SetPulse(bool pulse);
    bool IsPulsing() const { return pulse_; }
    int Fade() const { return fade_; }
    QString GetRedioImage() const { return redioImage_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // One step of the fade, and the next tick armed; nothing once the pulse has stopped.
    void Tick();
    void Arm();
    void Disarm();

    QString redioImage_;
    QString restingImage_;  // the normal image outside a pulse
    int fade_ = kFadeFull;
    bool rising_ = false;
    bool pulse_ = false;
};
