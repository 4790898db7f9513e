#pragma once
// The mouse's device object: the root of the mouse page and the owner of the mouse's command
// channel and profile. It binds the page (picture, lighting, DPI stages, report rate, system
// settings, key information) and hands every device operation to MouseController; the events
// the mouse reports reach the page through the object's own message queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/mouse/MouseController.h"
#include "devices/mouse/ui/COstrevanPeripheralDevice.h"
#include "profiles/CMouseProfiledata.h"

class CShootControlUI;
struct ShootControlHost;
class KeyboardKeySetPanel;
class KeyboardConsumerLink;
class WindowMessageQueue;

class COstrevanMouseDevice : public COstrevanPeripheralDevice {
public:
    // The selector item's timer that reads the block again after a mouse event.
    static constexpr unsigned kTimerReconnect = 1002;
    static constexpr unsigned kReconnectDelayMs = 50;
    // The second DPI display pair keeps its number within these.
    static constexpr int kDisplayDpiMin = 200;
    static constexpr int kDisplayDpiMax = 6500;

    COstrevanMouseDevice();
    ~COstrevanMouseDevice() override;

    QString GetClass() const override { return QStringLiteral("OstrevanMouseDevice"); }
    void Notify(dui::TNotifyUI& msg) override;
    void ChangeLighting(const LightingState& state) override;

    void InitDevicePage() override;
    void OnConnected() override;
    void OnReconnected() override;
    int IsLinked() override;
    int LoadProfile() override;
    void RefreshPage() override;
    void RestoreDefaultProfile() override;
    void SetProfilePaths() override;
    std::string GetProfilePath() const override;
    void SaveProfile() override;
    int ApplyLightingProfile() override;
    void ApplyCurrentProfile() override;
    void ResendLighting() override;
    void RebuildKeyNames() override;
    void StartSyncThread(int linkType) override;
    void StopSyncThread(int linkType) override;

    // Page n of "mouse_device_seting_layout" (page 0 when there is no such page) and its tab
    // option; the others cleared.
    void SelectSettingsTab(int n);
    int SettingsTab() const;

    // The stage controls of stage i from the cache: enable state, slider, edit, colour.
    void ShowStage(int stage, int slider);
    void ShowStages();
    void ShowReportRate();
    // The system-settings tab from the profile's stored values.
    void ShowSystemSettings();
    // One row per button: its name and its current assignment.
    void RebuildKeyInfoList();

    // After each page action: the stages into the profile, saved, and the block written.
    int StoreAndWrite();

    // Where the page's messages go (the translated text of a language key); without one they go
    // to the debug log.
    void SetMessageSink(std::function<void(const QString& text)> sink) {
        messageSink = std::move(sink);
    }
    // The button being edited on the keys page: shown in the key panel.
    void SelectEditedKey(int key) override;
    // The profile's button functions to the mouse, and the profile saved. False when the mouse
    // did not take them.
    bool SendButtons();
    KeyboardKeySetPanel& KeySetPanel() { return *keySetPanel; }
    // The four guns of the shooting tab to the mouse; a table too large for the mouse, or a
    // mouse that did not take it, is told through the message sink.
    int UploadShootData();
    CShootControlUI& ShootPanel() { return *shootPanel; }
    // File dialogs of the shooting tab (its messages and sending are the device's own).
    void SetShootDialogs(const ShootControlHost& dialogs);

    MouseController& Controller() { return *controller; }
    CMouseProfiledata& Profile() { return profile; }

private:
    class EventPoster;

    LRESULT OnQueuedMessage(unsigned message, WPARAM wParam, LPARAM lParam);
    bool OnDpiNotify(const dui::TNotifyUI& msg);
    bool OnSystemNotify(const dui::TNotifyUI& msg);
    bool OnDisplayPairNotify(const dui::TNotifyUI& msg);
    bool OnPictureSelection(const dui::TNotifyUI& msg);
    bool OnKeyPageNotify(const dui::TNotifyUI& msg);
    // The panel's function becomes the edited button's, unless it would take the primary click
    // from its last button: that is refused with a message.
    void ApplyEditedKey(KeyFunction function);
    void ShowMessage(const char* key);
    void OpenStagePalette(int stage);
    void SetDpiRanges();
    // The screen's size goes into the block, as the mouse expects it.
    void TakeScreenSize();

    CMouseProfiledata profile;
    std::unique_ptr<WindowMessageQueue> queue;
    std::unique_ptr<MouseController> controller;
    std::unique_ptr<KeyboardKeySetPanel> keySetPanel;
    std::unique_ptr<CShootControlUI> shootPanel;
    std::function<void(const QString&)> messageSink;
    std::unique_ptr<EventPoster> poster;
    std::unique_ptr<KeyboardConsumerLink> cableEvents;
    std::unique_ptr<KeyboardConsumerLink> receiverEvents;
    dui::CControlUI* logoLight = nullptr;
};
