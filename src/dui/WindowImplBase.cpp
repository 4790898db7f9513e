#include "dui/WindowImplBase.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "dui/CControlUI.h"
#include "dui/CRenderEngine.h"

namespace dui {

WindowImplBase::WindowImplBase()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_queue([this](unsigned message, WPARAM wParam, LPARAM lParam) {
          return HandleMessage(message, wParam, lParam);
      }) {
    setAutoFillBackground(true);
    ApplyLook();
}

void WindowImplBase::ApplyLook() {
    QPalette look = palette();
    look.setColor(QPalette::Window, CRenderEngine::ToColor(0xFF121418));
    setPalette(look);
    // Tool tips take the window's style sheet, so they match the look.
    setStyleSheet(QStringLiteral("QToolTip{background:%1;color:%2;border:1px solid %3;"
                                 "padding:4px 6px;}")
                      .arg(CRenderEngine::ToColor(0xFF1E2128).name(),
                           CRenderEngine::ToColor(0xFFE6E8EC).name(),
                           CRenderEngine::ToColor(0xFF2E333D).name()));
    update();
}

WindowImplBase::~WindowImplBase() {
    m_queue.Shutdown();
    m_pm.RemoveAllTimers();
}

bool WindowImplBase::Create(QWidget* parent, const QString& title) {
    if (parent != nullptr) {
        setParent(parent, windowFlags());
    }
    setWindowTitle(title);
    m_pm.Init(this);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile(), {}, this, &m_pm);
    if (root == nullptr) {
        m_lastError = builder.GetLastErrorMessage();
        return false;
    }
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    InitWindow();
    m_pm.SendNotify(root, DUI_MSGTYPE_WINDOWINIT, 0, 0, true);
    return true;
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    if (NotifyPump(msg)) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    }
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (name == "closebtn") {
        Close(0);
    } else if (name == "minbtn") {
        Minimize();
    } else if (name == "maxbtn") {
        Maximize();
    } else if (name == "restorebtn") {
        Restore();
    }
}

LRESULT WindowImplBase::HandleCustomMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                            bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    const LRESULT result = HandleCustomMessage(message, wParam, lParam, handled);
    if (handled) {
        return result;
    }
    if (message == WM_CLOSE) {
        Close(static_cast<UINT>(wParam));
    }
    return 0;
}

LRESULT WindowImplBase::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_queue.SendMessage(message, wParam, lParam);
}

bool WindowImplBase::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_queue.PostMessage(message, wParam, lParam);
}

void WindowImplBase::ShowWindow(bool visible, bool takeFocus) {
    if (!visible) {
        hide();
        return;
    }
    if (!takeFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    show();
    if (takeFocus) {
        raise();
        activateWindow();
    }
}

void WindowImplBase::CenterWindow() {
    QRect area;
    if (QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
        area = owner->window()->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
}

UINT WindowImplBase::ShowModal() {
    if (m_closed) {
        return m_result;
    }
    setWindowModality(parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    ShowWindow(true, true);
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    return m_result;
}

void WindowImplBase::Close(UINT result) {
    if (m_closed) {
        return;
    }
    m_result = result;
    close();
    Finish();
}

void WindowImplBase::Finish() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    hide();
    // Nothing may wait on a closed window: blocked senders are released with 0.
    m_queue.Shutdown();
    m_pm.RemoveAllTimers();
    if (m_modalLoop) {
        m_modalLoop->exit(static_cast<int>(m_result));
    }
    QTimer::singleShot(0, this, [this] { OnFinalMessage(); });
}

void WindowImplBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pm.UpdateLayout();
    if (m_pm.GetRoot() != nullptr) {
        m_pm.SendNotify(m_pm.GetRoot(), DUI_MSGTYPE_WINDOWSIZE);
    }
}

void WindowImplBase::closeEvent(QCloseEvent* event) {
    event->accept();
    Finish();
}

void WindowImplBase::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_closeOnDeactivate && !isActiveWindow() &&
        isVisible()) {
        Close(0);
    }
}

void WindowImplBase::SetTopmost(bool topmost) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown) {
        show();
    }
}

}  // namespace dui
