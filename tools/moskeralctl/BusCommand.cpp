// moskeralctl send ... / report: talk to the running program over the session bus, as a game or
// a script would.

#include <json/value.h>
#include <json/writer.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>

#include "CtlCommand.h"
#include "platform/LightingBusNames.h"
#include "platform/qt/LightingBusReport.h"

namespace {

constexpr int kCallTimeoutMs = 3000;

// QtDBus wants an application object; the command makes one for its own call.
QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "moskeralctl";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool Call(CtlContext& context, const QString& member, const QList<QVariant>& arguments,
          QDBusMessage& reply) {
    Application();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *context.err << "moskeralctl: no session bus: " << bus.lastError().message().toStdString()
                     << '\n';
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(lighting_bus::kService), QLatin1String(lighting_bus::kPath),
        QLatin1String(lighting_bus::kInterface), member);
    call.setArguments(arguments);
    reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
            *context.err << "moskeralctl: the program is not running (nothing owns "
                         << lighting_bus::kService << " on the session bus)\n";
        } else {
            *context.err << "moskeralctl: " << member.toStdString() << ": "
                         << reply.errorMessage().toStdString() << '\n';
        }
        return false;
    }
    return true;
}

int SendUsage(CtlContext& context) {
    *context.err << "usage: moskeralctl send lighting on|off\n"
                    "       moskeralctl send same-mode on|off\n"
                    "       moskeralctl send game start|end|kill|death EFFECT [WPARAM 0-2]\n";
    return kExitUsage;
}

bool ParseNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::stoi(text);
    return true;
}

int Send(CtlContext& context) {
    const auto& args = context.args;
    QDBusMessage reply;
    if (args.size() == 2 && args[0] == "lighting" && (args[1] == "on" || args[1] == "off")) {
        const int flag = args[1] == "on" ? 1 : 0;
        return Call(context, QStringLiteral("LightControlMessage"), {1, flag}, reply)
                   ? kExitOk
                   : kExitDeviceError;
    }
    if (args.size() == 2 && args[0] == "same-mode" && (args[1] == "on" || args[1] == "off")) {
        return Call(context, QStringLiteral("SameModeMessage"), {args[1] == "on" ? 1 : 0}, reply)
                   ? kExitOk
                   : kExitDeviceError;
    }
    static constexpr std::array<std::pair<const char*, const char*>, 4> kEvents{
        {{"start", "Game_Start"},
         {"end", "Game_End"},
         {"kill", "Game_Kill"},
         {"death", "Game_Death"}}};
    if ((args.size() != 3 && args.size() != 4) || args[0] != "game") {
        return SendUsage(context);
    }
    int effect = 0;
    int wParam = 0;
    if (!ParseNumber(args[2], effect) || (args.size() == 4 && !ParseNumber(args[3], wParam))) {
        return SendUsage(context);
    }
    for (const auto& [word, member] : kEvents) {
        if (args[1] == word) {
            return Call(context, QLatin1String(member), {wParam, effect}, reply) ? kExitOk
                                                                                 : kExitDeviceError;
        }
    }
    return SendUsage(context);
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
    return text;
}

int Report(CtlContext& context) {
    if (!context.args.empty()) {
        *context.err << "usage: moskeralctl report [--json]\n";
        return kExitUsage;
    }
    RegisterLightingReportTypes();
    QDBusMessage reply;
    if (!Call(context, QStringLiteral("ReportRequestMessage"), {}, reply)) {
        return kExitDeviceError;
    }
    if (reply.arguments().size() != 1 ||
        reply.signature() != QLatin1String(lighting_bus::kReportSignature)) {
        *context.err << "moskeralctl: the program answered the report in an unknown form ("
                     << reply.signature().toStdString() << ")\n";
        return kExitDeviceError;
    }
    const auto report = qdbus_cast<LightingReport>(reply.arguments().at(0));
    if (context.json) {
        Json::Value root(Json::objectValue);
        root["version"] = report.version;
        root["lightControl"] = report.lightControl;
        root["devices"] = Json::Value(Json::arrayValue);
        for (const LightingReport::Device& device : report.devices) {
            Json::Value row(Json::objectValue);
            row["name"] = device.name;
            row["vid"] = "0x" + Hex4(device.vid);
            row["pid"] = "0x" + Hex4(device.pid);
            row["kind"] = device.deviceKind;
            row["connected"] = device.connected;
            root["devices"].append(row);
        }
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        *context.out << Json::writeString(writer, root) << '\n';
        return kExitOk;
    }
    *context.out << "program " << report.version << ", lighting control "
                 << (report.lightControl != 0 ? "on" : "off") << '\n';
    for (const LightingReport::Device& device : report.devices) {
        *context.out << device.name << ' ' << Hex4(device.vid) << ':' << Hex4(device.pid)
                     << " kind " << device.deviceKind << ' '
                     << (device.connected ? "connected" : "not connected") << '\n';
    }
    return kExitOk;
}

const CtlCommandRegistration kSend(
    "send",
    "lighting on|off | same-mode on|off | game start|end|kill|death EFFECT [WPARAM]  (to the "
    "running program)",
    Send);
const CtlCommandRegistration kReport("report",
                                     "[--json]  the running program's lighting control and devices",
                                     Report);

}  // namespace
