#include "dui/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include <atomic>

#include <unistd.h>

#include "platform/DebugLog.h"

namespace dui {

namespace {

constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr const char* kProperties[] = {"Category", "Id",       "Title",
                                       "Status",   "IconName", "ItemIsMenu"};

}  // namespace

StatusNotifierItem::StatusNotifierItem(QString title, QString iconFile, Click onClick)
    : m_title(std::move(title)), m_iconFile(std::move(iconFile)), m_onClick(std::move(onClick)) {
    static std::atomic<int> sequence{0};
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(getpid()).arg(++sequence);
}

StatusNotifierItem::~StatusNotifierItem() {
    if (m_exported) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(kItemPath));
        bus.unregisterService(m_service);
    }
}

bool StatusNotifierItem::WatcherPresent() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() != nullptr &&
           bus.interface()->isServiceRegistered(QLatin1String(kWatcherService)).value();
}

bool StatusNotifierItem::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!WatcherPresent()) {
        return false;
    }
    if (!m_exported) {
        if (!bus.registerVirtualObject(QLatin1String(kItemPath), this) ||
            !bus.registerService(m_service)) {
            DebugLog::Write("tray: cannot export the item: " +
                            bus.lastError().message().toStdString());
            bus.unregisterObject(QLatin1String(kItemPath));
            return false;
        }
        m_exported = true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kWatcherService), QLatin1String(kWatcherPath), QLatin1String(kWatcherService),
        QStringLiteral("RegisterStatusNotifierItem"));
    call << m_service;
    // Not waited for: a watcher in this very process answers only from the event loop.
    bus.send(call);
    return true;
}

QVariant StatusNotifierItem::Property(const QString& name) const {
    if (name == QLatin1String("Category")) {
        return QStringLiteral("Hardware");
    }
    if (name == QLatin1String("Id")) {
        return QCoreApplication::applicationName();
    }
    if (name == QLatin1String("Title")) {
        return m_title;
    }
    if (name == QLatin1String("Status")) {
        return QStringLiteral("Active");
    }
    if (name == QLatin1String("IconName")) {
        return m_iconFile;
    }
    if (name == QLatin1String("ItemIsMenu")) {
        return false;
    }
    return {};
}

bool StatusNotifierItem::handleMessage(const QDBusMessage& message,
                                       const QDBusConnection& connection) {
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    if (message.interface() == QLatin1String(kPropertiesInterface)) {
        if (member == QLatin1String("Get") && args.size() == 2) {
            const QVariant value = Property(args[1].toString());
            if (!value.isValid()) {
                return connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                    args[1].toString()));
            }
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        }
        if (member == QLatin1String("GetAll")) {
            QVariantMap all;
            for (const char* name : kProperties) {
                all.insert(QLatin1String(name), Property(QLatin1String(name)));
            }
            return connection.send(message.createReply(all));
        }
        return false;
    }
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(kItemInterface)) {
        return false;
    }
    if (member == QLatin1String("Activate") || member == QLatin1String("ContextMenu")) {
        const bool context = member == QLatin1String("ContextMenu");
        connection.send(message.createReply());
        if (m_onClick) {
            m_onClick(context);
        }
        return true;
    }
    if (member == QLatin1String("SecondaryActivate") || member == QLatin1String("Scroll")) {
        return connection.send(message.createReply());
    }
    return false;
}

QString StatusNotifierItem::introspect(const QString& /*path*/) const {
    return QStringLiteral(
        "<interface name=\"org.kde.StatusNotifierItem\">"
        "<property name=\"Category\" type=\"s\" access=\"read\"/>"
        "<property name=\"Id\" type=\"s\" access=\"read\"/>"
        "<property name=\"Title\" type=\"s\" access=\"read\"/>"
        "<property name=\"Status\" type=\"s\" access=\"read\"/>"
        "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
        "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
        "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
        "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
        "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
        "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
        "</interface>");
}

StatusNotifierWatch::StatusNotifierWatch(Changed onChange) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    m_watcher = std::make_unique<QDBusServiceWatcher>(
        QLatin1String(StatusNotifierItem::kWatcherService), bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, m_watcher.get(),
                     [onChange](const QString&) { onChange(true); });
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, m_watcher.get(),
                     [onChange](const QString&) { onChange(false); });
}

StatusNotifierWatch::~StatusNotifierWatch() = default;

}  // namespace dui
