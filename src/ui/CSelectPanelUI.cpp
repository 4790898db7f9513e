#include "ui/CSelectPanelUI.h"

#include <QPaintEvent>
#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "ui/CDeviceKeyButtonUI.h"

CSelectPanelUI::~CSelectPanelUI() {
    // The keys outlive this part of the panel while Qt deletes its children.
    for (dui::CControlUI* child : m_items) {
        if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child)) {
            key->LeavePicture();
        }
    }
}

void CSelectPanelUI::SetPos(const QRect& rc) {
    const bool moved = rc != m_rcItem;
    CVerticalLayoutUI::SetPos(rc);
    if (moved) {
        m_picture.LayoutChanged();
    }
}

void CSelectPanelUI::OnResourceChanged() {
    CVerticalLayoutUI::OnResourceChanged();
    m_picture.LayoutChanged();
}

void CSelectPanelUI::paintEvent(QPaintEvent* event) {
    if (!m_picture.HasKeys()) {
        CVerticalLayoutUI::paintEvent(event);
        return;
    }
    QPainter painter(this);
    m_picture.Paint(painter, event->region());
}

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
