#pragma once
// The program's lighting control on the session bus, for games and scripts: the light-control
// flag (LightControlMessage), the four game events with their effect number, the diagnostics
// report (ReportRequestMessage, answered as a structure), same mode (SameModeMessage 1 or 0) and
// the LightStatusMessage signal.
//
// Every call is checked before anything changes: a wrong signature, a wParam or flag out of
// range, an effect number the selected device does not have end in an InvalidArgs error and
// change nothing. Game events are answered at once and applied at most once per m_frame (50 ms):
// a burst from a game applies its last event, so a flood cannot stall the window.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QTimer>

#include <optional>

#include "ui/ILightingPeers.h"

class LightingBusService : public QDBusVirtualObject {
public:
    static constexpr int kFrameMs = 50;

    explicit LightingBusService(ILightingPeers& peers, QObject* parent = nullptr);
    ~LightingBusService() override;

    // Takes the service name and the object on `bus`; false with `error` when either is taken
    // or the bus cannot be reached.
    bool Register(QDBusConnection bus, QString& error);
    // The LightStatusMessage signal: wParam 1, lParam the flag.
    void AnnounceLightStatus(int flag);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& m_connection) override;

private:
    QDBusMessage LightControlMessage(const QDBusMessage& message);
    QDBusMessage GameEventMessage(const QDBusMessage& message, GameEvent event);
    QDBusMessage ReportMessage(const QDBusMessage& message);
    QDBusMessage SameModeMessage(const QDBusMessage& message);
    void ApplyPendingEvent();

    ILightingPeers& m_peers;
    std::optional<QDBusConnection> m_connection;
    std::optional<GameEventRequest> m_pending;
    QTimer m_frame;
};
