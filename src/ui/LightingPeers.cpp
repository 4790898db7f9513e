#include "ui/LightingPeers.h"

#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "lighting/LightEffectItems.h"
#include "lighting/ui/CLightControlUI.h"
#include "platform/DebugLog.h"
#include "platform/ProgramVersion.h"
#include "ui/CMainWnd.h"
#include "ui/SynchronisedLighting.h"

LightingPeers::LightingPeers(CMainWnd& window, int restoreMs) : m_window(window) {
    m_restore.setSingleShot(true);
    m_restore.setInterval(restoreMs);
    connect(&m_restore, &QTimer::timeout, this, [this] { Restore(); });
}

int LightingPeers::LightControl() const {
    return m_window.LightControl();
}

void LightingPeers::SetLightControl(int flag) {
    m_window.SetLightControl(flag);
}

COstrevanKeyboardDevice* LightingPeers::SelectedKeyboard() const {
    return dynamic_cast<COstrevanKeyboardDevice*>(m_window.SelectedDevice());
}

int LightingPeers::GameEffectCount() {
    COstrevanKeyboardDevice* keyboard = SelectedKeyboard();
    if (keyboard == nullptr) {
        return 0;
    }
    return static_cast<int>(LightEffectItems(keyboard->Controller().ModeNumbers().Size(),
                                             keyboard->UserEffectNames().size(),
                                             KeyboardMode::kEffectList)
                                .Count());
}

void LightingPeers::ShowEffect(COstrevanKeyboardDevice& keyboard, uint8_t effect) {
    LightingState state = keyboard.LightingEngine().Lighting();
    state.mode = effect;
    // Stores, saves and sends, and ends the keyboard's part in synchronised lighting.
    keyboard.ChangeLighting(state);
    keyboard.LightingPanel().Show(keyboard.LightingEngine().Lighting());
}

void LightingPeers::ApplyGameEvent(const GameEventRequest& request) {
    COstrevanKeyboardDevice* keyboard = SelectedKeyboard();
    if (keyboard == nullptr) {
        return;
    }
    const uint8_t shown = keyboard->LightingEngine().Lighting().mode;
    const auto step = m_events.OnEvent(request, GameEffectCount(), shown);
    if (!step) {
        return;
    }
    DebugLog::Write(std::string(kGameEventNames[static_cast<std::size_t>(request.event)]) + " " +
                    std::to_string(request.wParam) + " " + std::to_string(request.effect));
    if (step->oldLedmode) {
        LightInfo info = keyboard->Profile().GetLightInfo();
        info.OldLedmode = *step->oldLedmode;
        keyboard->Profile().SetLightInfo(info);
    }
    ShowEffect(*keyboard, step->show);
    m_restore.start();
}

void LightingPeers::Restore() {
    m_events.Restored();
    COstrevanKeyboardDevice* keyboard = SelectedKeyboard();
    if (keyboard == nullptr) {
        return;
    }
    ShowEffect(*keyboard, keyboard->Profile().GetLightInfo().OldLedmode);
}

LightingReport LightingPeers::Report() {
    LightingReport report;
    report.version = kProgramVersion;
    report.lightControl = m_window.LightControl();
    const auto devices = m_window.Devices();
    for (const DeviceOptionEntry& option : DeviceOptionTable()) {
        LightingReport::Device row;
        row.vid = static_cast<uint16_t>(option.vid);
        row.pid = static_cast<uint16_t>(option.pid);
        row.deviceKind = option.deviceKind;
        row.name = option.familyName;
        for (COstrevanUSBDevice* device : devices) {
            CCommandChannel& channel = device->Channel();
            if (device->FamilyIndex() == static_cast<int>(&option - DeviceOptionTable().data()) &&
                (channel.Wired().IsOpen() || channel.Receiver().IsOpen())) {
                // A product known through a row file carries its own numbers.
                row.vid = static_cast<uint16_t>(device->Identity().vid);
                row.pid = static_cast<uint16_t>(device->Identity().pid);
                row.connected = true;
            }
        }
        report.devices.push_back(row);
    }
    return report;
}

SameModeOutcome LightingPeers::SetSameMode(bool on) {
    if (!on) {
        m_window.SyncLighting().StopAll();
        return SameModeOutcome::Done;
    }
    COstrevanUSBDevice* selected = m_window.SelectedDevice();
    if (selected == nullptr) {
        return SameModeOutcome::NoDevice;
    }
    return m_window.SyncLighting().CopyToAll(*selected, m_window.Devices())
               ? SameModeOutcome::Done
               : SameModeOutcome::NoSyncEffect;
}
