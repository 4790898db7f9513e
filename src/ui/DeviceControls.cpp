#include "ui/DeviceControls.h"

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "lighting/ui/CAudioRecordUI.h"
#include "macros/ui/CMacroControlUI.h"
#include "macros/ui/CRedioMacroButtonUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CSelectPanelUI.h"

void RegisterDeviceControls() {
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CSelectPanelUI"), [] { return new CSelectPanelUI; });
    factory.RegistControl(QStringLiteral("CDeviceKeyButtonUI"),
                          [] { return new CDeviceKeyButtonUI; });
    factory.RegistControl(QStringLiteral("CRedioMacroButtonUI"),
                          [] { return new CRedioMacroButtonUI; });
    factory.RegistControl(QStringLiteral("CMacroControlUI"), [] { return new CMacroControlUI; });
    factory.RegistControl(QStringLiteral("CAudioRecordUI"), [] { return new CAudioRecordUI; });
}

dui::CControlUI* CreateDeviceControl(const QString& tag) {
    if (tag.compare(QStringLiteral("SelectPanel"), Qt::CaseInsensitive) == 0) {
        return new CSelectPanelUI;
    }
    if (tag.compare(QStringLiteral("DeviceKeyButton"), Qt::CaseInsensitive) == 0) {
        return new CDeviceKeyButtonUI;
    }
    if (tag.compare(QStringLiteral("MacroControl"), Qt::CaseInsensitive) == 0) {
        return new CMacroControlUI;
    }
    if (tag.compare(QStringLiteral("AudioRecord"), Qt::CaseInsensitive) == 0) {
        return new CAudioRecordUI;
    }
    if (tag.compare(QStringLiteral("RedioMacroButton"), Qt::CaseInsensitive) == 0) {
        return new CRedioMacroButtonUI;
    }
    return nullptr;
}
