#pragma once
// The notification-area icon as the desktop's panel sees it over the session bus: an item
// object the panel reads (title, icon, status) and calls (a click, a context-menu request),
// registered with the panel's watcher service. Used whenever the watcher is there, also when it
// appears after the program started (Qt decides once, at its first icon, whether a tray exists).

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <memory>

namespace dui {

class StatusNotifierItem : public QDBusVirtualObject {
public:
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";

    // `onClick` gets false for a click, true for a context-menu request.
    using Click = std::function<void(bool context)>;

    StatusNotifierItem(QString title, QString iconFile, Click onClick);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // True when the session bus has a watcher, that is a panel showing such items.
    static bool WatcherPresent();

    // Exports the item and registers it with the watcher; false without a bus or a watcher.
    bool Register();
    const QString& ServiceName() const { return m_service; }
    void SetTitle(const QString& title) { m_title = title; }
    void SetIconFile(const QString& iconFile) { m_iconFile = iconFile; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QVariant Property(const QString& name) const;

    QString m_title;
    QString m_iconFile;
    Click m_onClick;
    QString m_service;
    bool m_exported = false;
};

// Tells when the watcher service comes and goes on the session bus.
class StatusNotifierWatch {
public:
    using Changed = std::function<void(bool present)>;

    explicit StatusNotifierWatch(Changed onChange);
    ~StatusNotifierWatch();

private:
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};

}  // namespace dui
