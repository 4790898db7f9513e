#include "platform/qt/LightingBusReport.h"

#include <QDBusMetaType>

void RegisterLightingReportTypes() {
    qDBusRegisterMetaType<LightingReport::Device>();
    qDBusRegisterMetaType<QList<LightingReport::Device>>();
    qDBusRegisterMetaType<LightingReport>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const LightingReport::Device& device) {
    argument.beginStructure();
    argument << device.vid << device.pid << device.deviceKind << device.connected
             << QString::fromStdString(device.name);
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, LightingReport::Device& device) {
    QString name;
    argument.beginStructure();
    argument >> device.vid >> device.pid >> device.deviceKind >> device.connected >> name;
    argument.endStructure();
    device.name = name.toStdString();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const LightingReport& report) {
    argument.beginStructure();
    argument << QString::fromStdString(report.version) << report.lightControl;
    argument << QList<LightingReport::Device>(report.devices.begin(), report.devices.end());
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, LightingReport& report) {
    QString version;
    QList<LightingReport::Device> devices;
    argument.beginStructure();
    argument >> version >> report.lightControl >> devices;
    argument.endStructure();
    report.version = version.toStdString();
    report.devices.assign(devices.begin(), devices.end());
    return argument;
}
