#include "ui/CSelectPanelUI.h"

#include "dui/CPaintManagerUI.h"
#include "ui/CDeviceKeyButtonUI.h"

void CSelectPanelUI::DoEvent(dui::TEventUI& event) {
    CVerticalLayoutUI::DoEvent(event);
    switch (event.Type) {
        case dui::UIEVENT_BUTTONDOWN:
            if (IsEnabled()) {
                m_pressed = true;
                m_anchor = event.ptMouse;
                m_current = event.ptMouse;
            }
            break;
        case dui::UIEVENT_MOUSEMOVE:
            if (m_pressed) {
                m_dragging = true;
            }
            if (m_dragging) {
                m_current = event.ptMouse;
                m_selection = QRect(m_anchor, m_current).normalized();
                NeedUpdate();
            }
            break;
        case dui::UIEVENT_BUTTONUP:
            m_pressed = false;
            if (m_dragging) {
                m_dragging = false;
                m_anchor = m_current;
                MarkSelectedKeys();
                NeedUpdate();
                if (m_pManager != nullptr) {
                    m_pManager->SendNotify(this, DUI_MSGTYPE_CLICKSELECTEND);
                }
            }
            break;
        default:
            break;
    }
}

void CSelectPanelUI::MarkSelectedKeys() {
    for (dui::CControlUI* child : m_items) {
        if (child->GetClass() != QStringLiteral("DeviceKeyButton")) {
            continue;
        }
        if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child)) {
            key->SetPanelSelected(child->GetPos().intersects(m_selection));
        }
    }
}
