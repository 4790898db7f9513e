#include "ui/ShellControls.h"

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "ui/CCircleProgressUI.h"
#include "ui/CUpdateInfoListItemUI.h"

void RegisterShellControls() {
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CUpdateInfoListItemUI"),
                          [] { return new CUpdateInfoListItemUI; });
    factory.RegistControl(QStringLiteral("CCircleProgressUI"),
                          [] { return new CCircleProgressUI; });
}
