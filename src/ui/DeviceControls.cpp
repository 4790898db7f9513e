#include "ui/DeviceControls.h"

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CSelectPanelUI.h"

void RegisterDeviceControls() {
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CSelectPanelUI"), [] { return new CSelectPanelUI; });
    factory.RegistControl(QStringLiteral("CDeviceKeyButtonUI"),
                          [] { return new CDeviceKeyButtonUI; });
}

dui::CControlUI* CreateDeviceControl(const QString& tag) {
    if (tag.compare(QStringLiteral("SelectPanel"), Qt::CaseInsensitive) == 0) {
        return new CSelectPanelUI;
    }
    if (tag.compare(QStringLiteral("DeviceKeyButton"), Qt::CaseInsensitive) == 0) {
        return new CDeviceKeyButtonUI;
    }
    return nullptr;
}
