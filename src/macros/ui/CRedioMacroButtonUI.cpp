#include "macros/ui/CRedioMacroButtonUI.h"

#include "dui/CPaintManagerUI.h"

void CRedioMacroButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QLatin1String("redioimage"), Qt::CaseInsensitive) == 0) {
        redioImage_ = value;
        return;
    }
    CButtonUI::SetAttribute(name, value);
}

void CRedioMacroButtonUI::DoEvent(dui::TEventUI& event) {
    if (event.Type == dui::UIEVENT_TIMER && event.wParam == kPulseTimerId) {
        Tick();
        return;
    }
    CButtonUI::DoEvent(event);
}

void CRedioMacroButtonUI::SetPulse(bool pulse) {
    if (pulse == pulse_) {
        return;
    }
    pulse_ = pulse;
    if (pulse) {
        restingImage_ = GetNormalImage();
        Arm();
        return;
    }
    Disarm();
    fade_ = kFadeFull;
    rising_ = false;
    SetNormalImage(restingImage_);
}

void CRedioMacroButtonUI::Tick() {
    Disarm();
    if (!pulse_) {
        return;  // queued before the pulse stopped: the resting look stays
    }
    if (!redioImage_.isEmpty()) {
        if (rising_) {
            fade_ += kFadeStep;
            if (fade_ > kFadeFull - 1) {
                fade_ = kFadeFull;
                rising_ = false;
            }
        } else {
            fade_ -= kFadeStep;
            if (fade_ <= kFadeFaint) {
                fade_ = kFadeFaint;
                rising_ = true;
            }
        }
        SetNormalImage(QStringLiteral("res='%1' fade='%2'").arg(redioImage_).arg(fade_));
    }
    Arm();
}

void CRedioMacroButtonUI::Arm() {
    // A hidden button (its tab left, the window in the tray) is not drawn, so it does not tick.
    if (m_pManager != nullptr && isVisible()) {
        m_pManager->SetTimer(this, kPulseTimerId, kPulseIntervalMs);
    }
}

void CRedioMacroButtonUI::Disarm() {
    if (m_pManager != nullptr) {
        m_pManager->KillTimer(this, kPulseTimerId);
    }
}

void CRedioMacroButtonUI::showEvent(QShowEvent* event) {
    CButtonUI::showEvent(event);
    if (pulse_) {
        Arm();
    }
}

void CRedioMacroButtonUI::hideEvent(QHideEvent* event) {
    CButtonUI::hideEvent(event);
    Disarm();
}
