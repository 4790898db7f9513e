#pragma once
// The main window's side of what other programs ask of the lighting: the light-control flag,
// game events shown on the selected keyboard for five seconds, and the report of the device
// option table's rows; same mode as the lighting tab's button starts it. The restore after a game
// event is timer 1066 of the window.

#include <QObject>
#include <QTimer>

#include "ui/GameEvents.h"
#include "ui/ILightingPeers.h"

class CMainWnd;
class COstrevanKeyboardDevice;

class LightingPeers : public QObject, public ILightingPeers {
public:
    static constexpr int kTimerRestore = 1066;

    // `restoreMs`: how long a game event's effect stays; shorter only in tests.
    explicit LightingPeers(CMainWnd& window, int restoreMs = GameEventState::kRestoreMs);

    int LightControl() const override;
    void SetLightControl(int flag) override;
    int GameEffectCount() override;
    void ApplyGameEvent(const GameEventRequest& request) override;
    LightingReport Report() override;
    SameModeOutcome SetSameMode(bool on) override;

    bool RestorePending() const { return m_restore.isActive(); }

private:
    COstrevanKeyboardDevice* SelectedKeyboard() const;
    // Shows effect `effect` on the keyboard's lighting tab, stores, saves and sends it.
    static void ShowEffect(COstrevanKeyboardDevice& keyboard, uint8_t effect);
    void Restore();

    CMainWnd& m_window;
    GameEventState m_events;
    QTimer m_restore;
};
