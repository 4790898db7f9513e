#pragma once
// The notification-area icon. Left and right button releases reach the owner window as its
// callback message (wParam 0, lParam WM_LBUTTONUP or WM_RBUTTONUP). A desktop without a
// notification area has no icon (IsCreated() false) until a panel's watcher appears on the
// session bus, at any time: the icon is then made at once.

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <memory>

#include "dui/UIDefs.h"

class QSystemTrayIcon;

namespace dui {

class WindowImplBase;
class StatusNotifierItem;
class StatusNotifierWatch;

class CTrayIcon : public QObject {
public:
    CTrayIcon();
    ~CTrayIcon() override;

    static bool IsAvailable();
    // Shows the icon; false (and a debug line) when the desktop has no notification area yet.
    // `iconFile` names the icon for a panel that reads it over the session bus.
    bool CreateTrayIcon(WindowImplBase* owner, const QIcon& icon, const QString& tip,
                        UINT callbackMessage = WM_USER + 1, const QString& iconFile = QString());
    void DeleteTrayIcon();
    bool IsCreated() const { return m_icon != nullptr || m_item != nullptr; }
    bool SetTooltipText(const QString& tip);
    bool SetIcon(const QIcon& icon);
    bool IsVisible() const;

private:
    bool CreateBusItem();
    void OnWatcherChanged(bool present);
    void Click(bool context);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<StatusNotifierItem> m_item;
    std::unique_ptr<StatusNotifierWatch> m_watch;
    QString m_tip;
    QString m_iconFile;
    QPointer<WindowImplBase> m_owner;
    UINT m_message = WM_USER + 1;
};

}  // namespace dui
