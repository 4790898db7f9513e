#pragma once
// The program's skin, controls and a private data folder for the window benchmarks, offscreen.

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/DeviceControls.h"

inline void SetUpProgram() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto data = std::filesystem::temp_directory_path() / "moskeral-bench-data";
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    static int argc = 1;
    static char name[] = "program_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    dui::CPaintManagerUI::SetInstancePath(QStringLiteral(MOSKERAL_SOURCE_DIR "/data/"));
    dui::CPaintManagerUI::SetResourcePath(QStringLiteral(MOSKERAL_SOURCE_DIR "/data/skin/"));
    dui::CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml"));
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CDeviceOptionUI"), [] { return new CDeviceOptionUI(); });
    factory.RegistControl(QStringLiteral("CMpDevicePowerUI"),
                          [] { return new CMpDevicePowerUI(); });
    RegisterDeviceControls();
}
