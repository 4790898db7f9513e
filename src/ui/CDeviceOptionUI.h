#pragma once
// One selector item: a device family's icon, name and joint-operation mark in the row of
// device icons, and at the same time the clock of its device (timers 1000-1007).

#include <memory>

#include "dui/CContainerUI.h"

namespace dui {
class COptionUI;
class CLabelUI;
}  // namespace dui
class COstrevanUSBDevice;
class IClockedDevice;
class IDeviceHost;

class CDeviceOptionUI : public dui::CHorizontalLayoutUI {
public:
    static constexpr unsigned kTimerLiveView = 1000;
    static constexpr unsigned kTimerConnect = 1001;
    static constexpr unsigned kTimerDeferredFirst = 1002;
    static constexpr unsigned kTimerDeferredLast = 1004;
    static constexpr unsigned kTimerBattery = 1005;
    static constexpr unsigned kTimerLinkWatch = 1007;

    CDeviceOptionUI();
    ~CDeviceOptionUI() override;

    QString GetClass() const override { return QStringLiteral("DeviceOption"); }
    bool Activate() override;
    void SetVisible(bool visible) override;
    void DoEvent(dui::TEventUI& event) override;

    void SetKind(int kind, int subKind);
    int GetKind() const { return m_kind; }
    int GetSubKind() const { return m_subKind; }
    void SetSynchroVisible(bool visible);
    void SetSynchroSelected(bool selected);
    bool IsSynchroSelected();
    void SetSelected(bool selected);
    bool IsSelected();
    void BindTab(const QString& tabName, int index);
    QString GetBoundTabName();
    int GetBoundTabIndex();
    // The index is kept only when it is 0 or more.
    void SetPage(const QString& name, int index);
    QString GetPageName() const { return m_pageName; }
    int GetPageIndex() const { return m_pageIndex; }
    void SetGroup(const QString& group);
    void SetDisplayName(const QString& text);
    // The item's device, how its timers reach it and where they report reachability (3331).
    void SetDevice(COstrevanUSBDevice* device, std::unique_ptr<IClockedDevice> clock,
                   IDeviceHost* host);
    COstrevanUSBDevice* GetDevice() const { return m_device; }
    bool IsShown() const { return m_shown; }

    // Connect timer (1001) in 500 ms; link watch (1007) in delayMs.
    void StartDeviceClock();
    void StartLinkWatch(int delayMs);

private:
    dui::COptionUI* IconOption();
    dui::COptionUI* SynchroOption();
    void ApplyIconImages(bool synchro);
    void Arm(unsigned id, unsigned ms);
    void OnTimer(unsigned id);

    QString m_synchroSelectedImage;
    QString m_synchroNormalImage;
    QString m_selectedImage;
    QString m_normalImage;
    QString m_pageName;
    int m_pageIndex = -1;
    bool m_shown = true;
    COstrevanUSBDevice* m_device = nullptr;
    std::unique_ptr<IClockedDevice> m_clock;
    IDeviceHost* m_host = nullptr;
    dui::COptionUI* m_iconOption = nullptr;
    dui::COptionUI* m_synchroOption = nullptr;
    int m_kind = 0;
    int m_subKind = 0;
};
