#include "dui/CNotifyPump.h"

namespace dui {

bool CNotifyPump::AddVirtualWnd(const QString& name, CNotifyPump* pump) {
    if (name.isEmpty() || pump == nullptr || pump == this) {
        return false;
    }
    return m_virtualWnds.emplace(name, pump).second;
}

bool CNotifyPump::RemoveVirtualWnd(const QString& name) {
    return m_virtualWnds.erase(name) > 0;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    if (msg.sVirtualWnd.isEmpty()) {
        return false;
    }
    auto found = m_virtualWnds.find(msg.sVirtualWnd);
    if (found == m_virtualWnds.end()) {
        return false;
    }
    found->second->Notify(msg);
    return true;
}

}  // namespace dui
