#include "ui/CDeviceOptionUI.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include <QMetaObject>

#include "dui/CButtonUI.h"
#include "dui/CLabelUI.h"
#include "dui/CPaintManagerUI.h"
#include "platform/DebugLog.h"
#include "ui/DeviceQueryWorker.h"
#include "ui/IClockedDevice.h"
#include "ui/IDeviceHost.h"

using dui::COptionUI;

namespace {

struct IconSet {
    const char* stem;
    const char* nameText;
};

constexpr unsigned kConnectDelayMs = 500;
constexpr unsigned kLinkRetryMs = 3000;
constexpr unsigned kFirstFrameMs = 5;
constexpr unsigned kFrameWiredMs = 50;
constexpr unsigned kFrameWirelessMs = 70;
// While no picture shows the frames and the device takes none, the clock only looks for that
// to change (the window shown again, the lighting tab chosen).
constexpr unsigned kFrameUnwatchedMs = 250;
constexpr unsigned kFirstBatteryMs = 50;
constexpr unsigned kBatteryMs = 5000;
constexpr unsigned kFirstLinkWatchMs = 2000;
constexpr unsigned kLinkWatchMs = 3000;

unsigned FrameIntervalMs(bool live, bool wireless) {
    if (!live) {
        return kFrameUnwatchedMs;
    }
    return wireless ? kFrameWirelessMs : kFrameWiredMs;
}

// Sleeps `ms` unless a stop is requested first; false then.
bool PauseUnlessStopped(std::stop_token stop, int ms) {
    std::mutex lock;
    std::condition_variable_any never;
    std::unique_lock guard(lock);
    never.wait_for(guard, stop, std::chrono::milliseconds(ms), [] { return false; });
    return !stop.stop_requested();
}

}  // namespace

CDeviceOptionUI::CDeviceOptionUI() : m_worker(std::make_unique<DeviceQueryWorker>()) {
    SetKind(0, 0);
}

CDeviceOptionUI::~CDeviceOptionUI() {
    // The worker's jobs use the device and post to this item: they end first.
    m_worker->Stop();
    if (m_pManager) {
        m_pManager->KillTimer(this);
    }
}

bool CDeviceOptionUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) {
        return false;
    }
    if (m_pManager) {
        m_pManager->SendNotify(this, dui::DUI_MSGTYPE_SELECTCHANGED);
    }
    return true;
}

void CDeviceOptionUI::SetVisible(bool visible) {
    m_shown = visible;
    CHorizontalLayoutUI::SetVisible(visible);
}

COptionUI* CDeviceOptionUI::IconOption() {
    if (m_iconOption == nullptr) {
        m_iconOption = dynamic_cast<COptionUI*>(FindControl(QStringLiteral("device_select")));
    }
    return m_iconOption;
}

COptionUI* CDeviceOptionUI::SynchroOption() {
    if (m_synchroOption == nullptr) {
        m_synchroOption =
            dynamic_cast<COptionUI*>(FindControl(QStringLiteral("synchro_device_select")));
    }
    return m_synchroOption;
}

void CDeviceOptionUI::SetKind(int kind, int subKind) {
    m_kind = kind;
    m_subKind = subKind;
    IconSet set{"unknow_device", "unknow_device_name_text"};
    switch (kind) {
        case 1:
            set = {"kb_device", "kb_device_name_text"};
            break;
        case 2:
            set = {"ms_device", "ms_device_name_text"};
            break;
        case 3:
            if (subKind == 0) {
                set = {"hard_mp_device", "hard_mp_device_name_text"};
            } else if (subKind == 1) {
                set = {"soft_mp_device", "soft_mp_device_name_text"};
            } else {
                return;
            }
            break;
        case 4:
        case 7:
            set = {"hd_device", "hd_device_name_text"};
            break;
        case 5:
            set = {"hub_device", "hub_device_name_text"};
            break;
        default:
            break;
    }
    const QString stem = QStringLiteral("common/device_ico/") + QString::fromLatin1(set.stem);
    m_normalImage = stem + QStringLiteral("_normal.png");
    m_selectedImage = stem + QStringLiteral("_selected.png");
    m_synchroNormalImage = stem + QStringLiteral("_synchro_normal.png");
    m_synchroSelectedImage = stem + QStringLiteral("_synchro_selected.png");
    if (COptionUI* icon = IconOption()) {
        icon->SetNormalImage(m_normalImage);
        icon->SetDisabledImage(m_normalImage);
        icon->SetAttribute(QStringLiteral("selectedimage"), m_selectedImage);
        icon->SetResourceText(true);
        icon->SetToolTip(QString::fromLatin1(set.nameText));
    }
}

void CDeviceOptionUI::ApplyIconImages(bool synchro) {
    COptionUI* icon = IconOption();
    if (icon == nullptr) {
        return;
    }
    icon->SetNormalImage(synchro ? m_synchroNormalImage : m_normalImage);
    icon->SetAttribute(QStringLiteral("selectedimage"),
                       synchro ? m_synchroSelectedImage : m_selectedImage);
}

void CDeviceOptionUI::SetSynchroVisible(bool visible) {
    COptionUI* synchro = SynchroOption();
    if (synchro == nullptr) {
        return;
    }
    synchro->SetVisible(visible);
    ApplyIconImages(synchro->IsSelected());
}

void CDeviceOptionUI::SetSynchroSelected(bool selected) {
    if (COptionUI* synchro = SynchroOption()) {
        synchro->Selected(selected);
    }
    ApplyIconImages(selected);
}

bool CDeviceOptionUI::IsSynchroSelected() {
    COptionUI* synchro = SynchroOption();
    return synchro != nullptr && synchro->IsSelected();
}

void CDeviceOptionUI::SetSelected(bool selected) {
    if (COptionUI* icon = IconOption()) {
        icon->Selected(selected);
    }
}

bool CDeviceOptionUI::IsSelected() {
    COptionUI* icon = IconOption();
    return icon != nullptr && icon->IsSelected();
}

void CDeviceOptionUI::BindTab(const QString& tabName, int index) {
    if (COptionUI* icon = IconOption()) {
        icon->BindTabLayoutName(tabName);
        icon->BindTabIndex(index);
    }
}

QString CDeviceOptionUI::GetBoundTabName() {
    COptionUI* icon = IconOption();
    return icon != nullptr ? icon->GetBindTabLayoutName() : QString();
}

int CDeviceOptionUI::GetBoundTabIndex() {
    COptionUI* icon = IconOption();
    return icon != nullptr ? icon->GetBindTabLayoutIndex() : -1;
}

void CDeviceOptionUI::SetPage(const QString& name, int index) {
    m_pageName = name;
    if (index >= 0) {
        m_pageIndex = index;
    }
}

void CDeviceOptionUI::SetGroup(const QString& group) {
    if (COptionUI* icon = IconOption()) {
        icon->SetGroup(group);
    }
}

void CDeviceOptionUI::SetDisplayName(const QString& text) {
    if (dui::CControlUI* label = FindControl(QStringLiteral("device_select_name"))) {
        label->SetText(text);
    }
}

void CDeviceOptionUI::SetDevice(COstrevanUSBDevice* device, std::unique_ptr<IClockedDevice> clock,
                                IDeviceHost* host) {
    m_device = device;
    m_clock = std::move(clock);
    m_host = host;
}

void CDeviceOptionUI::StartDeviceClock() {
    Arm(kTimerConnect, kConnectDelayMs);
}

void CDeviceOptionUI::StopDeviceClock() {
    if (m_pManager) {
        m_pManager->KillTimer(this);
    }
    ++m_clockEpoch;
}

void CDeviceOptionUI::StopQueries() {
    StopDeviceClock();
    m_worker->Stop();
}

void CDeviceOptionUI::ConnectThroughReceiver() {
    if (m_clock == nullptr) {
        return;
    }
    IClockedDevice& device = *m_clock;
    Query(
        [&device](std::stop_token stop) {
            if (device.HasPower()) {
                for (int attempt = 0; attempt < kLinkQueryAttempts && !device.IsLinked();
                     ++attempt) {
                    DebugLog::Write("获取2.4G模式失败");
                    if (!PauseUnlessStopped(stop, kLinkQueryPauseMs)) {
                        return false;
                    }
                }
                DebugLog::Write("获取2");
                device.QueryPower();
            }
            device.BeginTransfer();
            return true;
        },
        [this, &device](bool finished) {
            if (!finished) {
                return;
            }
            Arm(kTimerLinkWatch, kReceiverLinkWatchMs);
            device.OnConnected();
            if (m_host != nullptr) {
                m_host->CloseSettingsWindow();
            }
        });
}

void CDeviceOptionUI::Query(std::function<bool(std::stop_token)> work,
                            std::function<void(bool)> done) {
    const unsigned epoch = m_clockEpoch;
    m_worker->Submit([this, epoch, work = std::move(work),
                      done = std::move(done)](std::stop_token stop) mutable {
        const bool result = work(stop);
        if (stop.stop_requested()) {
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, epoch, result, done = std::move(done)] {
                if (epoch == m_clockEpoch) {
                    done(result);
                }
            },
            Qt::QueuedConnection);
    });
}

void CDeviceOptionUI::Arm(unsigned id, unsigned ms) {
    if (m_pManager) {
        m_pManager->SetTimer(this, id, ms);
    }
}

void CDeviceOptionUI::DoEvent(dui::TEventUI& event) {
    if (event.Type == dui::UIEVENT_TIMER && event.pSender == this) {
        // The item's own clock: no window handles its ticks, so none is told of them.
        OnTimer(static_cast<unsigned>(event.wParam));
        return;
    }
    // A click on the row outside the icon (on the name, the margins) selects the item as a click
    // on the icon does.
    if (event.pSender == this && event.Type == dui::UIEVENT_BUTTONDOWN) {
        m_rowPressed = true;
    } else if (event.pSender == this && event.Type == dui::UIEVENT_BUTTONUP && m_rowPressed) {
        m_rowPressed = false;
        COptionUI* icon = IconOption();
        if (icon != nullptr && IsEnabled() && GetPos().contains(event.ptMouse)) {
            icon->Activate();
        }
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CDeviceOptionUI::Reachable(int flag) {
    if (m_host != nullptr && m_clock != nullptr) {
        m_host->SendReachable(m_clock->FamilyIndex(), flag);
    }
}

void CDeviceOptionUI::OnTimer(unsigned id) {
    // Every timer is one-shot: re-armed where its device still needs it.
    if (m_pManager) {
        m_pManager->KillTimer(this, id);
    }
    if (m_clock == nullptr) {
        return;
    }
    IClockedDevice& device = *m_clock;
    switch (id) {
        case kTimerLiveView:
            // The device paints the lights that changed; redrawing its whole picture on every
            // frame would lay out every caption again for nothing.
            if (const bool live = device.RefreshLiveView(); device.IsOpen()) {
                Arm(kTimerLiveView, FrameIntervalMs(live, device.IsWireless()));
            }
            break;
        case kTimerConnect:
            OnConnectTimer();
            break;
        case kTimerBattery:
            // Re-armed once the answer is in, so a silent device never has queries piling up.
            Query(
                [&device](std::stop_token) {
                    device.QueryPower();
                    return true;
                },
                [this, &device](bool) {
                    if (device.HasPower() && device.IsOpen()) {
                        Arm(kTimerBattery, kBatteryMs);
                    }
                });
            break;
        case kTimerLinkWatch:
            OnLinkWatchTimer();
            break;
        default:
            if (id >= kTimerDeferredFirst && id <= kTimerDeferredLast) {
                device.RunDeferred(id);
            }
            break;
    }
}

void CDeviceOptionUI::OnConnectTimer() {
    IClockedDevice& device = *m_clock;
    if (!device.IsWireless() || !device.IsOpen()) {
        Connected();
        return;
    }
    Query([&device](std::stop_token) { return device.IsLinked(); },
          [this](bool linked) {
              if (!linked) {
                  // The receiver is there but its device is not: keep the item hidden and ask
                  // again later. The window's handler hides it.
                  if (m_shown) {
                      Reachable(0);
                  }
                  Arm(kTimerConnect, kLinkRetryMs);
                  return;
              }
              Reachable(1);
              Connected();
          });
}

void CDeviceOptionUI::Connected() {
    IClockedDevice& device = *m_clock;
    device.OnConnected();
    Arm(kTimerLiveView, kFirstFrameMs);
    if (device.HasPower() && device.IsOpen()) {
        Arm(kTimerBattery, kFirstBatteryMs);
    }
    if (device.IsWireless() && device.IsOpen()) {
        Arm(kTimerLinkWatch, kFirstLinkWatchMs);
    }
}

void CDeviceOptionUI::OnLinkWatchTimer() {
    IClockedDevice& device = *m_clock;
    if (!device.IsWireless()) {
        return;
    }
    const bool shown = m_shown;
    Query(
        [&device, shown](std::stop_token) {
            const bool linked = device.IsLinked();
            if (linked && !shown && device.HasPower()) {
                device.QueryPower();
            }
            return linked;
        },
        [this, &device](bool linked) {
            if (linked && !m_shown) {
                Reachable(1);
            } else if (!linked && m_shown) {
                Reachable(0);
            }
            if (device.IsWireless() && device.IsOpen()) {
                Arm(kTimerLinkWatch, kLinkWatchMs);
            }
        });
}
