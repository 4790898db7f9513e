#pragma once
// The program's own skin for the window tests: resource folder, control classes and a
// per-test data folder.

#include <QDir>

#include <cstdlib>

#include "../dui/DuiTestSupport.h"
#include "../support/TempFolder.h"
#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "hid/UsbDeviceTables.h"
#include "protocol/COstrevanUSBDevice.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/DeviceControls.h"

namespace ui::test {

inline QString SkinFolder() {
    return QStringLiteral(MOSKERAL_SOURCE_DIR "/data/skin/");
}

// Points the UI layer at data/skin and registers the program's control classes.
inline void UseProgramSkin() {
    dui::test::App();
    dui::CPaintManagerUI::SetInstancePath(QStringLiteral(MOSKERAL_SOURCE_DIR "/data/"));
    dui::CPaintManagerUI::SetResourcePath(SkinFolder());
    auto& resources = dui::CResourceManager::GetInstance();
    resources.LoadResource(QStringLiteral("res.xml"));
    resources.LoadLanguage(QStringLiteral("lan_en.xml"));
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CDeviceOptionUI"), [] { return new CDeviceOptionUI(); });
    factory.RegistControl(QStringLiteral("CMpDevicePowerUI"),
                          [] { return new CMpDevicePowerUI(); });
    RegisterDeviceControls();
}

// Keeps the user's own data folder out of the tests.
class UserDataFolder {
public:
    UserDataFolder() { setenv("XDG_DATA_HOME", folder.path().c_str(), 1); }

private:
    TempFolder folder;
};

// The selector item of a family (a row of the device option table); null when there is none.
inline CDeviceOptionUI* FamilyItem(const std::vector<CDeviceOptionUI*>& items, int family) {
    for (CDeviceOptionUI* item : items) {
        if (item->GetDevice() != nullptr && item->GetDevice()->FamilyIndex() == family) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace ui::test
