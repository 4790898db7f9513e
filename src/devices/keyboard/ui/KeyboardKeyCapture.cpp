// The key edit of the key panel captures keys from the whole desktop while it has the focus.

#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "dui/CControlUI.h"
#include "keys/KeyTables.h"
#include "macros/ui/SingleKeyCapture.h"

SingleKeyCapture& COstrevanKeyboardDevice::KeyCapture() {
    if (!keyCapture) {
        keyCapture = std::make_unique<SingleKeyCapture>([this](const HookEvent& event) {
            if (const auto row = FindScanCodeRow(event.scanCode, event.extended)) {
                OnKeyCaptured(*row);
            }
        });
    }
    return *keyCapture;
}

void COstrevanKeyboardDevice::OnKeyEditFocus(const dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr ||
        msg.pSender->GetName() != QLatin1String("keyset_keyboard_text_edit")) {
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_SETFOCUS) {
        KeyCapture().Start();
    } else if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
        KeyCapture().Stop();
    }
}
