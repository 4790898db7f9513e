#pragma once
// Shared pieces of the device page and discovery tests: the offscreen application, a builder
// callback that knows the device page's tags, and a page built from layout text.

#include <QApplication>

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "protocol/COstrevanUSBDevice.h"
#include "ui/DeviceControls.h"

namespace device_test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "device_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// "Device" is the page's root: the device object itself.
class PageCallback : public dui::IDialogBuilderCallback {
public:
    dui::CControlUI* CreateControl(const QString& className) override {
        if (className.compare(QStringLiteral("Device"), Qt::CaseInsensitive) == 0) {
            return new COstrevanUSBDevice;
        }
        return CreateDeviceControl(className);
    }
};

// A device page built from layout text; null when the layout does not build.
inline COstrevanUSBDevice* BuildPage(const QString& layout, dui::CPaintManagerUI* manager) {
    App();
    PageCallback callback;
    dui::CDialogBuilder builder;
    return dynamic_cast<COstrevanUSBDevice*>(builder.Create(layout, {}, &callback, manager));
}

}  // namespace device_test
