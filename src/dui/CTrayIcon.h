#pragma once
// The notification-area icon. Left and right button releases reach the owner window as its
// callback message (wParam 0, lParam WM_LBUTTONUP or WM_RBUTTONUP). A desktop without a
// notification area has no icon: IsAvailable() tells the owner to keep its window reachable.

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <memory>

#include "dui/UIDefs.h"

class QSystemTrayIcon;

namespace dui {

class WindowImplBase;

class CTrayIcon : public QObject {
public:
    CTrayIcon();
    ~CTrayIcon() override;

    static bool IsAvailable();
    // Shows the icon; false (and a debug line) when the desktop has no notification area.
    bool CreateTrayIcon(WindowImplBase* owner, const QIcon& icon, const QString& tip,
                        UINT callbackMessage = WM_USER + 1);
    void DeleteTrayIcon();
    bool IsCreated() const { return m_icon != nullptr; }
    bool SetTooltipText(const QString& tip);
    bool SetIcon(const QIcon& icon);
    bool IsVisible() const;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<WindowImplBase> m_owner;
    UINT m_message = WM_USER + 1;
};

}  // namespace dui
