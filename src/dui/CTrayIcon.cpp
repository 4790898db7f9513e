#include "dui/CTrayIcon.h"

#include <QSystemTrayIcon>

#include "dui/WindowImplBase.h"
#include "platform/DebugLog.h"

namespace dui {

CTrayIcon::CTrayIcon() = default;

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::IsAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool CTrayIcon::CreateTrayIcon(WindowImplBase* owner, const QIcon& icon, const QString& tip,
                               UINT callbackMessage) {
    DeleteTrayIcon();
    m_owner = owner;
    m_message = callbackMessage;
    if (!IsAvailable()) {
        DebugLog::Write("no notification area: the tray icon is not shown");
        return false;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tip);
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!m_owner) {
                             return;
                         }
                         if (reason == QSystemTrayIcon::Trigger) {
                             m_owner->SendMessage(m_message, 0, WM_LBUTTONUP);
                         } else if (reason == QSystemTrayIcon::Context) {
                             m_owner->SendMessage(m_message, 0, WM_RBUTTONUP);
                         }
                     });
    m_icon->show();
    return true;
}

void CTrayIcon::DeleteTrayIcon() {
    m_icon.reset();
}

bool CTrayIcon::SetTooltipText(const QString& tip) {
    if (!m_icon) {
        return false;
    }
    m_icon->setToolTip(tip);
    return true;
}

bool CTrayIcon::SetIcon(const QIcon& icon) {
    if (!m_icon) {
        return false;
    }
    m_icon->setIcon(icon);
    return true;
}

bool CTrayIcon::IsVisible() const {
    return m_icon && m_icon->isVisible();
}

}  // namespace dui
