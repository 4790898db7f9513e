#pragma once
// The diagnostics report as it crosses the session bus, signature "(sia(qqibs))": program
// version, light-control flag, then one entry per row of the device option table. The program
// writes it and moskeralctl reads it with the same marshalling.

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct LightingReport {
    struct Device {
        uint16_t vid = 0;
        uint16_t pid = 0;
        int deviceKind = 0;
        bool connected = false;
        std::string name;
    };
    std::string version;
    int lightControl = 1;
    std::vector<Device> devices;
};

// Registers the report's D-Bus types; call before marshalling or reading one.
void RegisterLightingReportTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const LightingReport& report);
const QDBusArgument& operator>>(const QDBusArgument& argument, LightingReport& report);
QDBusArgument& operator<<(QDBusArgument& argument, const LightingReport::Device& device);
const QDBusArgument& operator>>(const QDBusArgument& argument, LightingReport::Device& device);

Q_DECLARE_METATYPE(LightingReport)
Q_DECLARE_METATYPE(LightingReport::Device)
