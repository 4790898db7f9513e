#include "dui/CControlUI.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/CResourceManager.h"
#include "dui/UIAttributes.h"

namespace dui {

CControlUI::CControlUI() {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    QWidget::setVisible(false);
}

CControlUI::~CControlUI() {
    if (m_pManager) {
        m_pManager->KillTimer(this);
        m_pManager->ReapObject(this);
    }
}

void CControlUI::SetName(const QString& name) {
    m_sName = name;
    setObjectName(name);
}

QString CControlUI::GetText() const {
    return m_bResourceText ? CResourceManager::GetInstance().GetText(m_sText, GetClass()) : m_sText;
}

void CControlUI::SetText(const QString& text) {
    if (m_sText == text) {
        return;
    }
    m_sText = text;
    Invalidate();
}

void CControlUI::SetResourceText(bool resourceText) {
    if (m_bResourceText == resourceText) {
        return;
    }
    m_bResourceText = resourceText;
    OnResourceChanged();
}

QString CControlUI::GetToolTip() const {
    return m_bResourceText ? ShownToolTip() : m_sToolTip;
}

QString CControlUI::ShownToolTip() const {
    // Tool tips are always language keys; a key without a text shows as written.
    return m_sToolTip.isEmpty() ? m_sToolTip
                                : CResourceManager::GetInstance().GetText(m_sToolTip, GetClass());
}

void CControlUI::SetToolTip(const QString& tip) {
    m_sToolTip = tip;
    setToolTip(ShownToolTip());
}

QString CControlUI::GetVirtualWnd() const {
    for (const CControlUI* control = this; control != nullptr; control = control->m_pParent) {
        if (!control->m_sVirtualWnd.isEmpty()) {
            return control->m_sVirtualWnd;
        }
    }
    return {};
}

void CControlUI::UpdateWidgetVisibility() {
    const bool shown = m_bVisible && m_bInternVisible;
    if (!shown) {
        QWidget::setVisible(false);
    } else if (parentWidget() != nullptr) {
        QWidget::setVisible(true);
    }
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) {
        return;
    }
    m_bVisible = visible;
    UpdateWidgetVisibility();
    NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible) {
    m_bInternVisible = visible;
    UpdateWidgetVisibility();
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) {
        return;
    }
    m_bEnabled = enabled;
    QWidget::setEnabled(enabled);
    if (enabled) {
        m_uButtonState &= ~UISTATE_DISABLED;
    } else {
        m_uButtonState = UISTATE_DISABLED;
    }
    Invalidate();
}

void CControlUI::SetMouseEnabled(bool enabled) {
    m_bMouseEnabled = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void CControlUI::SetBkColor(uint32_t argb) {
    m_dwBkColor = argb;
    Invalidate();
}

void CControlUI::SetBkImage(const QString& image) {
    m_sBkImage = image;
    Invalidate();
}

void CControlUI::SetForeImage(const QString& image) {
    m_sForeImage = image;
    Invalidate();
}

void CControlUI::SetBorderColor(uint32_t argb) {
    m_dwBorderColor = argb;
    Invalidate();
}

void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = size;
    Invalidate();
}

void CControlUI::SetBorderRound(int round) {
    m_nBorderRound = round;
    Invalidate();
}

void CControlUI::SetFont(int fontId) {
    m_iFont = fontId;
    Invalidate();
}

void CControlUI::SetFixedWidth(int cx) {
    m_cxyFixed.setWidth(std::max(cx, 0));
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    m_cxyFixed.setHeight(std::max(cy, 0));
    NeedParentUpdate();
}

void CControlUI::SetPadding(const QMargins& padding) {
    m_rcPadding = padding;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool floating) {
    m_bFloat = floating;
    NeedParentUpdate();
}

void CControlUI::SetFloatPos(const QRect& pos) {
    m_rcFloat = pos;
    if (m_cxyFixed.width() == 0) {
        m_cxyFixed.setWidth(pos.width());
    }
    if (m_cxyFixed.height() == 0) {
        m_cxyFixed.setHeight(pos.height());
    }
    NeedParentUpdate();
}

void CControlUI::SetPos(const QRect& rc) {
    m_rcItem = rc;
    QPoint origin;
    if (m_pParent != nullptr && parentWidget() == m_pParent) {
        origin = m_pParent->GetPos().topLeft();
    }
    setGeometry(rc.translated(-origin));
    Invalidate();
}

QSize CControlUI::EstimateSize(QSize /*available*/) {
    if (!m_pManager) {
        return m_cxyFixed;
    }
    return m_pManager->ScaleSize(m_cxyFixed);
}

void CControlUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "name") {
        SetName(value);
    } else if (key == "text") {
        SetText(value);
    } else if (key == "resourcetext") {
        SetResourceText(attr::ParseBool(value));
    } else if (key == "truecolours") {
        SetTrueColours(attr::ParseBool(value));
    } else if (key == "tooltip") {
        SetToolTip(value);
    } else if (key == "userdata") {
        SetUserData(value);
    } else if (key == "tag") {
        SetTag(static_cast<std::uintptr_t>(attr::ParseInt(value)));
    } else if (key == "visible") {
        SetVisible(attr::ParseBool(value));
    } else if (key == "enabled") {
        SetEnabled(attr::ParseBool(value));
    } else if (key == "mouse") {
        SetMouseEnabled(attr::ParseBool(value));
    } else if (key == "menu") {
        SetContextMenuUsed(attr::ParseBool(value));
    } else if (key == "virtualwnd") {
        SetVirtualWnd(value);
    } else if (key == "bkcolor") {
        SetBkColor(attr::ParseColor(value));
    } else if (key == "bkimage") {
        SetBkImage(value);
    } else if (key == "foreimage") {
        SetForeImage(value);
    } else if (key == "bordercolor") {
        SetBorderColor(attr::ParseColor(value));
    } else if (key == "bordersize") {
        SetBorderSize(attr::ParseInt(value));
    } else if (key == "borderround") {
        SetBorderRound(attr::ParseSize(value).width());
    } else if (key == "font") {
        SetFont(attr::ParseInt(value, -1));
    } else if (key == "width") {
        SetFixedWidth(attr::ParseInt(value));
    } else if (key == "height") {
        SetFixedHeight(attr::ParseInt(value));
    } else if (key == "padding") {
        SetPadding(attr::ParseMargins(value));
    } else if (key == "float") {
        SetFloat(attr::ParseBool(value));
    } else if (key == "pos") {
        SetFloatPos(attr::ParseRect(value));
    } else if (key == "style") {
        if (m_pManager) {
            ApplyAttributeList(m_pManager->GetStyle(value));
        }
    }
}

void CControlUI::ApplyAttributeList(const QString& list) {
    for (const auto& [name, value] : attr::ParseAttributeList(list)) {
        SetAttribute(name, value);
    }
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    const bool joined = m_pManager.isNull() && manager != nullptr;
    m_pManager = manager;
    m_pParent = parent;
    if (joined) {
        DoInit();
    }
}

CControlUI* CControlUI::FindControl(const QString& name) {
    return m_sName == name ? this : nullptr;
}

bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_TIMER:
            if (m_pManager) {
                m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
            }
            return;
        case UIEVENT_CONTEXTMENU:
            if (m_bMenuUsed && m_pManager) {
                m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
                return;
            }
            break;
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
        case UIEVENT_SETFOCUS:
        case UIEVENT_KILLFOCUS:
            return;
        default:
            break;
    }
    // Unhandled mouse input belongs to the enclosing control, as in a list row's labels.
    if (m_pParent != nullptr) {
        m_pParent->DoEvent(event);
    } else if (event.Type == UIEVENT_BUTTONDOWN && m_pManager) {
        m_pManager->OnUnhandledButtonDown(event.ptMouse);
    }
}

void CControlUI::OnResourceChanged() {
    setToolTip(ShownToolTip());
    Invalidate();
}

bool CControlUI::IsShownOnScreen() const {
    if (!isVisible()) {
        return false;
    }
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    return handle != nullptr && handle->isExposed() && !top->isMinimized();
}

void CControlUI::NeedUpdate() {
    if (m_pManager) {
        m_pManager->NeedUpdate();
    }
}

void CControlUI::NeedParentUpdate() {
    NeedUpdate();
}

void CControlUI::DoPaint(QPainter& painter, const QRect& /*rcPaint*/) {
    PaintBkColor(painter);
    PaintBkImage(painter);
    PaintStatusImage(painter);
    PaintText(painter);
    PaintBorder(painter);
}

void CControlUI::PaintBkColor(QPainter& painter) {
    CRenderEngine::DrawColor(painter, m_rcItem, m_dwBkColor, Scaled(m_nBorderRound));
}

void CControlUI::PaintBkImage(QPainter& painter) {
    DrawImage(painter, m_sBkImage);
}

void CControlUI::PaintStatusImage(QPainter& painter) {
    DrawImage(painter, m_sForeImage);
}

void CControlUI::PaintText(QPainter& /*painter*/) {}

void CControlUI::PaintBorder(QPainter& painter) {
    CRenderEngine::DrawBorder(painter, m_rcItem, Scaled(m_nBorderSize), m_dwBorderColor,
                              Scaled(m_nBorderRound));
}

int CControlUI::Scaled(int value) const {
    return m_pManager ? m_pManager->ScaleValue(value) : value;
}

bool CControlUI::DrawImage(QPainter& painter, const QString& image) {
    return CRenderEngine::DrawImageString(painter, m_pManager, m_rcItem, image);
}

void CControlUI::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.translate(-m_rcItem.topLeft());
    if (m_bTrueColours) {
        const CRenderEngine::TrueColours asGiven;
        DoPaint(painter, event->rect().translated(m_rcItem.topLeft()));
        return;
    }
    DoPaint(painter, event->rect().translated(m_rcItem.topLeft()));
}

void CControlUI::SendEvent(EventType type, QPoint localPos, Qt::KeyboardModifiers modifiers,
                           WPARAM wParam) {
    TEventUI event;
    event.Type = type;
    event.pSender = this;
    event.ptMouse = ToWindow(localPos);
    event.wKeyState = modifiers;
    event.wParam = wParam;
    DoEvent(event);
}

void CControlUI::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SendEvent(UIEVENT_BUTTONDOWN, event->position().toPoint(), event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        SendEvent(UIEVENT_RBUTTONDOWN, event->position().toPoint(), event->modifiers());
    }
    event->accept();
}

void CControlUI::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SendEvent(UIEVENT_BUTTONUP, event->position().toPoint(), event->modifiers());
    }
    event->accept();
}

void CControlUI::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SendEvent(UIEVENT_DBLCLICK, event->position().toPoint(), event->modifiers());
    }
    event->accept();
}

void CControlUI::mouseMoveEvent(QMouseEvent* event) {
    SendEvent(UIEVENT_MOUSEMOVE, event->position().toPoint(), event->modifiers());
    event->accept();
}

void CControlUI::contextMenuEvent(QContextMenuEvent* event) {
    SendEvent(UIEVENT_CONTEXTMENU, event->pos(), event->modifiers());
    event->accept();
}

void CControlUI::wheelEvent(QWheelEvent* event) {
    const WPARAM down = event->angleDelta().y() < 0 ? 1 : 0;
    SendEvent(UIEVENT_SCROLLWHEEL, event->position().toPoint(), event->modifiers(), down);
    event->accept();
}

void CControlUI::enterEvent(QEnterEvent* event) {
    SendEvent(UIEVENT_MOUSEENTER, event->position().toPoint(), event->modifiers());
}

void CControlUI::leaveEvent(QEvent* /*event*/) {
    SendEvent(UIEVENT_MOUSELEAVE, mapFromGlobal(QCursor::pos()), Qt::NoModifier);
}

}  // namespace dui
