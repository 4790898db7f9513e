// The test window that builds the device pages from their layout tags, as the main window does.
#pragma once

#include <QString>

#include "../../../ui/UiTestSupport.h"
#include "devices/headset/ui/COstrevanRI6533Device.h"
#include "devices/mouse/ui/COstrevanMouseDevice.h"
#include "devices/mouse/ui/COstrevanMousePadDevice.h"
#include "ui/CMainWnd.h"
#include "ui/DeviceControls.h"

namespace MouseTest {

class PageWindow : public dui::test::TestWindow {
public:
    PageWindow()
        : TestWindow(QStringLiteral(
              "<Window size=\"1000,700\"><VerticalLayout name=\"root\"/></Window>")) {}
    dui::CControlUI* CreateControl(const QString& className) override {
        if (dui::CControlUI* page = CMainWnd::CreateFamilyPage(className)) {
            return page;
        }
        return CreateDeviceControl(className);
    }
};

}  // namespace MouseTest
