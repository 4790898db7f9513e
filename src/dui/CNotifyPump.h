#pragma once
// Routes notifications to sub-objects: a control (or an ancestor) with virtualwnd="name"
// sends its notifications to the pump registered under that name instead of the window.

#include <QString>

#include <map>

#include "dui/UIDefs.h"

namespace dui {

class CNotifyPump : public INotifyUI {
public:
    bool AddVirtualWnd(const QString& name, CNotifyPump* pump);
    bool RemoveVirtualWnd(const QString& name);
    // Hands msg to the pump its virtual window names; true when one took it.
    bool NotifyPump(TNotifyUI& msg);
    // A pump with nothing to do ignores notifications.
    void Notify(TNotifyUI& /*msg*/) override {}

private:
    std::map<QString, CNotifyPump*> m_virtualWnds;
};

}  // namespace dui
