#include "dui/CTrayIcon.h"

#include <QSystemTrayIcon>

#include "dui/StatusNotifierItem.h"
#include "dui/WindowImplBase.h"
#include "platform/DebugLog.h"

namespace dui {

CTrayIcon::CTrayIcon() = default;

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::IsAvailable() {
    return StatusNotifierItem::WatcherPresent() || QSystemTrayIcon::isSystemTrayAvailable();
}

bool CTrayIcon::CreateTrayIcon(WindowImplBase* owner, const QIcon& icon, const QString& tip,
                               UINT callbackMessage, const QString& iconFile) {
    DeleteTrayIcon();
    m_owner = owner;
    m_message = callbackMessage;
    m_tip = tip;
    m_iconFile = iconFile;
    // A panel that starts later is seen when its watcher appears.
    m_watch =
        std::make_unique<StatusNotifierWatch>([this](bool present) { OnWatcherChanged(present); });
    if (CreateBusItem()) {
        return true;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        DebugLog::Write("no notification area: the tray icon is not shown");
        return false;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tip);
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) {
                             Click(false);
                         } else if (reason == QSystemTrayIcon::Context) {
                             Click(true);
                         }
                     });
    m_icon->show();
    return true;
}

bool CTrayIcon::CreateBusItem() {
    auto item = std::make_unique<StatusNotifierItem>(m_tip, m_iconFile,
                                                     [this](bool context) { Click(context); });
    if (!item->Register()) {
        return false;
    }
    m_icon.reset();
    m_item = std::move(item);
    DebugLog::Write("tray: icon registered with the panel as " +
                    m_item->ServiceName().toStdString());
    return true;
}

void CTrayIcon::OnWatcherChanged(bool present) {
    if (!present) {
        // The panel went away; its successor is told of the item when it appears.
        return;
    }
    if (m_item) {
        m_item->Register();
    } else if (m_owner) {
        CreateBusItem();
    }
}

void CTrayIcon::Click(bool context) {
    if (m_owner) {
        m_owner->SendMessage(m_message, 0, context ? WM_RBUTTONUP : WM_LBUTTONUP);
    }
}

void CTrayIcon::DeleteTrayIcon() {
    m_watch.reset();
    m_item.reset();
    m_icon.reset();
}

bool CTrayIcon::SetTooltipText(const QString& tip) {
    m_tip = tip;
    if (m_item) {
        m_item->SetTitle(tip);
    }
    if (!m_icon) {
        return m_item != nullptr;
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
    return m_item != nullptr || (m_icon && m_icon->isVisible());
}

}  // namespace dui
