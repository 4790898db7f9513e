#include "ui/LightingBusService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/DebugLog.h"
#include "platform/LightingBusNames.h"

namespace {

constexpr int kLightControlWParam = 1;

QString Interface() {
    return QString::fromLatin1(lighting_bus::kInterface);
}

QDBusMessage InvalidArgs(const QDBusMessage& message, const QString& why) {
    return message.createErrorReply(QDBusError::InvalidArgs, why);
}

// Both arguments as 32-bit integers, as `gdbus call` sends plain numbers.
bool TwoIntegers(const QDBusMessage& message, int& first, int& second) {
    if (message.signature() != QLatin1String("ii")) {
        return false;
    }
    first = message.arguments().at(0).toInt();
    second = message.arguments().at(1).toInt();
    return true;
}

}  // namespace

LightingBusService::LightingBusService(ILightingPeers& peers, QObject* parent)
    : QDBusVirtualObject(parent), m_peers(peers) {
    RegisterLightingReportTypes();
    m_frame.setSingleShot(true);
    m_frame.setInterval(kFrameMs);
    connect(&m_frame, &QTimer::timeout, this, [this] { ApplyPendingEvent(); });
}

LightingBusService::~LightingBusService() {
    if (m_connection) {
        m_connection->unregisterObject(QLatin1String(lighting_bus::kPath));
        m_connection->unregisterService(QLatin1String(lighting_bus::kService));
    }
}

bool LightingBusService::Register(QDBusConnection bus, QString& error) {
    if (!bus.isConnected()) {
        error = QStringLiteral("no session bus: %1").arg(bus.lastError().message());
        return false;
    }
    if (!bus.registerVirtualObject(QLatin1String(lighting_bus::kPath), this)) {
        error = QStringLiteral("the object %1 is taken").arg(QLatin1String(lighting_bus::kPath));
        return false;
    }
    // Another program holding the name must not be replaced by us, nor we by it.
    const auto reply = bus.interface()->registerService(
        QLatin1String(lighting_bus::kService), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(QLatin1String(lighting_bus::kPath));
        error = QStringLiteral("the name %1 is taken on the session bus")
                    .arg(QLatin1String(lighting_bus::kService));
        return false;
    }
    m_connection = bus;
    return true;
}

void LightingBusService::AnnounceLightStatus(int flag) {
    if (!m_connection) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(lighting_bus::kPath), Interface(), QStringLiteral("LightStatusMessage"));
    signal << kLightControlWParam << flag;
    m_connection->send(signal);
}

QString LightingBusService::introspect(const QString& /*path*/) const {
    QString methods;
    for (const char* name : kGameEventNames) {
        methods += QStringLiteral(
                       "<method name=\"%1\"><arg name=\"wParam\" type=\"i\" direction=\"in\"/>"
                       "<arg name=\"effect\" type=\"i\" direction=\"in\"/></method>")
                       .arg(QLatin1String(name));
    }
    return QStringLiteral(
               "<interface name=\"%1\">"
               "<method name=\"LightControlMessage\">"
               "<arg name=\"wParam\" type=\"i\" direction=\"in\"/>"
               "<arg name=\"lParam\" type=\"i\" direction=\"in\"/></method>"
               "%2"
               "<method name=\"SameModeMessage\">"
               "<arg name=\"on\" type=\"i\" direction=\"in\"/></method>"
               "<method name=\"ReportRequestMessage\">"
               "<arg name=\"report\" type=\"%3\" direction=\"out\"/></method>"
               "<signal name=\"LightStatusMessage\"><arg name=\"wParam\" type=\"i\"/>"
               "<arg name=\"lParam\" type=\"i\"/></signal>"
               "</interface>")
        .arg(Interface(), methods, QLatin1String(lighting_bus::kReportSignature));
}

bool LightingBusService::handleMessage(const QDBusMessage& message, const QDBusConnection& bus) {
    if (message.type() != QDBusMessage::MethodCallMessage ||
        (!message.interface().isEmpty() && message.interface() != Interface())) {
        return false;
    }
    const QString member = message.member();
    QDBusMessage reply;
    if (member == QLatin1String("LightControlMessage")) {
        reply = LightControlMessage(message);
    } else if (member == QLatin1String("ReportRequestMessage")) {
        reply = ReportMessage(message);
    } else if (member == QLatin1String("SameModeMessage")) {
        reply = SameModeMessage(message);
    } else {
        bool known = false;
        for (std::size_t i = 0; i < kGameEventNames.size() && !known; ++i) {
            if (member == QLatin1String(kGameEventNames[i])) {
                reply = GameEventMessage(message, static_cast<GameEvent>(i));
                known = true;
            }
        }
        if (!known) {
            return false;
        }
    }
    return bus.send(reply);
}

QDBusMessage LightingBusService::LightControlMessage(const QDBusMessage& message) {
    int wParam = 0;
    int flag = 0;
    if (!TwoIntegers(message, wParam, flag)) {
        return InvalidArgs(message, QStringLiteral("LightControlMessage takes two integers"));
    }
    if (wParam != kLightControlWParam || (flag != 0 && flag != 1)) {
        return InvalidArgs(message,
                           QStringLiteral("LightControlMessage takes wParam 1 and a flag 0 or 1"));
    }
    DebugLog::Write("LightControlMessage " + std::to_string(flag));
    if (flag != m_peers.LightControl()) {
        m_peers.SetLightControl(flag);
    }
    return message.createReply();
}

QDBusMessage LightingBusService::GameEventMessage(const QDBusMessage& message, GameEvent event) {
    GameEventRequest request;
    request.event = event;
    if (!TwoIntegers(message, request.wParam, request.effect)) {
        return InvalidArgs(
            message,
            QStringLiteral("%1 takes two integers: wParam and effect").arg(message.member()));
    }
    const int effects = m_peers.GameEffectCount();
    if (effects <= 0) {
        return message.createErrorReply(QLatin1String(lighting_bus::kErrorNoDevice),
                                        QStringLiteral("no device is selected"));
    }
    if (!GameEventState::IsValid(request.wParam, request.effect, effects)) {
        return InvalidArgs(
            message, QStringLiteral("wParam must be 0-2 and the effect 0-%1").arg(effects - 1));
    }
    m_pending = request;
    if (!m_frame.isActive()) {
        m_frame.start();
    }
    return message.createReply();
}

QDBusMessage LightingBusService::ReportMessage(const QDBusMessage& message) {
    if (!message.signature().isEmpty()) {
        return InvalidArgs(message, QStringLiteral("ReportRequestMessage takes no arguments"));
    }
    return message.createReply(QVariant::fromValue(m_peers.Report()));
}

QDBusMessage LightingBusService::SameModeMessage(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("i") ||
        (message.arguments().at(0).toInt() != 0 && message.arguments().at(0).toInt() != 1)) {
        return InvalidArgs(message, QStringLiteral("SameModeMessage takes 1 (on) or 0 (off)"));
    }
    const bool on = message.arguments().at(0).toInt() == 1;
    DebugLog::Write(std::string("SameModeMessage ") + (on ? "1" : "0"));
    switch (m_peers.SetSameMode(on)) {
        case SameModeOutcome::NoDevice:
            return message.createErrorReply(QLatin1String(lighting_bus::kErrorNoDevice),
                                            QStringLiteral("no device is selected"));
        case SameModeOutcome::NoSyncEffect:
            return message.createErrorReply(
                QLatin1String(lighting_bus::kErrorNoSyncEffect),
                QStringLiteral("the selected device's effect has no synchronised counterpart"));
        case SameModeOutcome::Done:
            break;
    }
    return message.createReply();
}

void LightingBusService::ApplyPendingEvent() {
    if (!m_pending) {
        return;
    }
    const GameEventRequest request = *m_pending;
    m_pending.reset();
    // The device may have gone or changed since the call was checked.
    if (GameEventState::IsValid(request.wParam, request.effect, m_peers.GameEffectCount())) {
        m_peers.ApplyGameEvent(request);
    }
}
