#pragma once
// A session bus of the test's own: a dbus-daemon started for the test program and pointed to by
// DBUS_SESSION_BUS_ADDRESS, so no test talks to the user's desktop bus. Empty Address() when
// dbus-daemon could not be started.

#include <QByteArray>
#include <QProcess>

#include <cstdlib>

namespace test_support {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (daemon.waitForStarted(kWaitMs) && daemon.waitForReadyRead(kWaitMs)) {
            address = daemon.readLine().trimmed();
        }
        if (!address.isEmpty()) {
            setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
            // The window tests' application set-up keeps its hands off a bus given this way.
            setenv("MOSKERAL_TEST_OWN_BUS", "1", 1);
        }
    }
    ~PrivateSessionBus() {
        daemon.kill();
        daemon.waitForFinished(kWaitMs);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const QByteArray& Address() const { return address; }

private:
    static constexpr int kWaitMs = 5000;
    QProcess daemon;
    QByteArray address;
};

}  // namespace test_support
