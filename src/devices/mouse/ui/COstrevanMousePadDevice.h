#pragma once
// The mouse pad's device object: the root of the pad page (its picture and the lighting
// control) and the owner of the pad's command channel and profile. Lighting chosen on the page
// goes into the profile and, through MousePadController, into the pad's block.

#include <memory>
#include <string>
#include <vector>

#include "devices/mouse/MousePadController.h"
#include "devices/mouse/ui/COstrevanPeripheralDevice.h"
#include "profiles/CBasicProfiledata.h"

class KeyboardConsumerLink;
class WindowMessageQueue;

class COstrevanMousePadDevice : public COstrevanPeripheralDevice {
public:
    static constexpr unsigned kTimerReconnect = 1002;
    static constexpr unsigned kReconnectDelayMs = 500;

    COstrevanMousePadDevice();
    ~COstrevanMousePadDevice() override;

    QString GetClass() const override { return QStringLiteral("OstrevanMousePadDevice"); }
    void Notify(dui::TNotifyUI& msg) override;

    void InitDevicePage() override;
    void OnConnected() override;
    void OnReconnected() override;
    int LoadProfile() override;
    void RefreshPage() override;
    void RestoreDefaultProfile() override;
    void SetProfilePaths() override;
    std::string GetProfilePath() const override;
    void SaveProfile() override;
    int ApplyLightingProfile() override;
    void ApplyCurrentProfile() override;
    void ResendLighting() override;
    void StartSyncThread(int linkType) override;
    void StopSyncThread(int linkType) override;

    void ChangeLighting(const LightingState& state) override;

    MousePadController& Controller() { return *controller; }
    CBasicProfiledata& Profile() { return profile; }

private:
    LRESULT OnQueuedMessage(unsigned message, WPARAM wParam, LPARAM lParam);

    CBasicProfiledata profile;
    std::unique_ptr<WindowMessageQueue> queue;
    std::unique_ptr<MousePadController> controller;
    std::unique_ptr<KeyboardConsumerLink> events;
};
