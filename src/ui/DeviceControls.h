#pragma once
// The device page's own control classes, known to the layouts by name.

#include <QString>

namespace dui {
class CControlUI;
}

// Registers "CSelectPanelUI", "CDeviceKeyButtonUI", "CRedioMacroButtonUI" and
// "CMacroControlUI" with the control factory.
void RegisterDeviceControls();
// For a window's control-creation callback: a new control for the layout tags "SelectPanel",
// "DeviceKeyButton", "RedioMacroButton" and "MacroControl", else nullptr.
dui::CControlUI* CreateDeviceControl(const QString& tag);
