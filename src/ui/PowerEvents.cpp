#include "ui/PowerEvents.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

#include "platform/DebugLog.h"

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

}  // namespace

LogindPowerEvents::LogindPowerEvents() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        DebugLog::Write("no system bus: sleep and wake go unnoticed");
        return;
    }
    listening = bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kManager),
                            QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
    if (!listening) {
        DebugLog::Write("logind's sleep signal cannot be followed: sleep and wake go unnoticed");
        return;
    }
    TakeDelay();
}

LogindPowerEvents::~LogindPowerEvents() {
    ReleaseDelay();
}

void LogindPowerEvents::TakeDelay() {
    if (delayFd >= 0) {
        return;
    }
    QDBusInterface manager(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kManager),
                           QDBusConnection::systemBus());
    const QDBusReply<QDBusUnixFileDescriptor> reply = manager.call(
        QStringLiteral("Inhibit"), QStringLiteral("sleep"),
        QStringLiteral("DRAVUN MOSKERAL Device"),
        QStringLiteral("Letting the devices know of the sleep"), QStringLiteral("delay"));
    if (!reply.isValid() || !reply.value().isValid()) {
        // Without it the devices may simply not hear of the sleep in time; wake still works.
        DebugLog::Write("no sleep delay lock: " + reply.error().message().toStdString());
        return;
    }
    delayFd = ::dup(reply.value().fileDescriptor());
}

void LogindPowerEvents::ReleaseDelay() {
    if (delayFd >= 0) {
        ::close(delayFd);
        delayFd = -1;
    }
}

void LogindPowerEvents::OnPrepareForSleep(bool sleeping) {
    Announce(sleeping);
    if (sleeping) {
        ReleaseDelay();
    } else {
        TakeDelay();
    }
}
