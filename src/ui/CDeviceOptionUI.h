#pragma once
// One selector item: a device family's icon, name and joint-operation mark in the row of
// device icons, and at the same time the clock of its device (timers 1000-1007). The link and
// battery queries its timers make run on the item's query worker; their results come back to
// the UI thread, and those of a clock stopped meanwhile (the device left) are dropped.

#include <functional>
#include <memory>
#include <stop_token>

#include "dui/CContainerUI.h"

namespace dui {
class COptionUI;
class CLabelUI;
}  // namespace dui
class COstrevanUSBDevice;
class IClockedDevice;
class IDeviceHost;
class DeviceQueryWorker;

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

    // How often and how far apart a product just reached through its receiver is asked whether
    // it is linked.
    static constexpr int kLinkQueryAttempts = 26;
    static constexpr int kLinkQueryPauseMs = 50;
    static constexpr int kReceiverLinkWatchMs = 2000;

    // Connect timer (1001) in 500 ms.
    void StartDeviceClock();
    // Stops every timer and drops the results of queries still under way: the channel closed or
    // moved to another path.
    void StopDeviceClock();
    // Stops the clock and its query worker for good: before the device object goes.
    void StopQueries();
    // After a switch to the receiver: asks the product whether it is linked (up to 26 times),
    // reads its battery and starts the transfer on the worker, then arms the link watch,
    // reconnects the page and closes the settings window.
    void ConnectThroughReceiver();

private:
    dui::COptionUI* IconOption();
    dui::COptionUI* SynchroOption();
    void ApplyIconImages(bool synchro);
    void Arm(unsigned id, unsigned ms);
    void OnTimer(unsigned id);
    void OnConnectTimer();
    void OnLinkWatchTimer();
    void Connected();
    void Reachable(int flag);
    // Runs `work` on the query worker and `done` with its result on the UI thread, unless the
    // clock was stopped in between.
    void Query(std::function<bool(std::stop_token)> work, std::function<void(bool)> done);

    QString m_synchroSelectedImage;
    QString m_synchroNormalImage;
    QString m_selectedImage;
    QString m_normalImage;
    QString m_pageName;
    bool m_rowPressed = false;
    int m_pageIndex = -1;
    bool m_shown = true;
    COstrevanUSBDevice* m_device = nullptr;
    std::unique_ptr<IClockedDevice> m_clock;
    std::unique_ptr<DeviceQueryWorker> m_worker;
    unsigned m_clockEpoch = 0;
    IDeviceHost* m_host = nullptr;
    dui::COptionUI* m_iconOption = nullptr;
    dui::COptionUI* m_synchroOption = nullptr;
    int m_kind = 0;
    int m_subKind = 0;
};
