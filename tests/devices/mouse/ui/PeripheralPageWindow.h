// The test window that builds the mouse, mouse pad and headset pages from their layout tags.
#pragma once

#include <QString>

#include "../../../ui/UiTestSupport.h"
#include "devices/headset/ui/COstrevanRI6533Device.h"
#include "devices/mouse/ui/COstrevanMouseDevice.h"
#include "devices/mouse/ui/COstrevanMousePadDevice.h"
#include "ui/DeviceControls.h"

namespace MouseTest {

class PageWindow : public dui::test::TestWindow {
public:
    PageWindow()
        : TestWindow(QStringLiteral(
              "<Window size=\"1000,700\"><VerticalLayout name=\"root\"/></Window>")) {}
    dui::CControlUI* CreateControl(const QString& className) override {
        if (className.compare(QLatin1String("OstrevanMouseDevice"), Qt::CaseInsensitive) == 0) {
            return new COstrevanMouseDevice();
        }
        if (className.compare(QLatin1String("OstrevanMousePadDevice"), Qt::CaseInsensitive) == 0) {
            return new COstrevanMousePadDevice();
        }
        if (className.compare(QLatin1String("OstrevanRI6533Device"), Qt::CaseInsensitive) == 0) {
            return new COstrevanRI6533Device();
        }
        return CreateDeviceControl(className);
    }
};

}  // namespace MouseTest
