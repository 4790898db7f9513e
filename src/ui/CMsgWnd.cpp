#include "ui/CMsgWnd.h"

#include <array>

#include "platform/DebugLog.h"

using dui::CControlUI;

void CMsgWnd::InitWindow() {
    m_closeButton = m_pm.FindControl(QStringLiteral("closebtn"));
}

void CMsgWnd::OnClick(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const QString name = msg.pSender->GetName();
    if (msg.pSender == m_closeButton || name == QStringLiteral("cancel_btn")) {
        Close(0);
    } else if (name.compare(QStringLiteral("confirm_btn"), Qt::CaseInsensitive) == 0) {
        Close(1);
    }
}

void CMsgWnd::SetContent(const QString& title, const QString& text, bool textIsLanguageId,
                         int buttonMode) {
    if (CControlUI* label = m_pm.FindControl(QStringLiteral("MessageTitle"));
        label != nullptr && !title.isEmpty()) {
        label->SetText(title);
    }
    if (CControlUI* label = m_pm.FindControl(QStringLiteral("MessageText"));
        label != nullptr && !text.isEmpty()) {
        label->SetResourceText(textIsLanguageId);
        label->SetText(text);
    }
    CControlUI* cancel = m_pm.FindControl(QStringLiteral("cancel_btn"));
    CControlUI* confirm = m_pm.FindControl(QStringLiteral("confirm_btn"));
    if (buttonMode == kMessageNotice || buttonMode == kMessageQuestion) {
        if (confirm != nullptr) {
            confirm->SetVisible(true);
        }
        if (cancel != nullptr) {
            cancel->SetVisible(buttonMode == kMessageQuestion);
        }
    }
}

void CMsgWnd::SetDpi(int dpi) {
    constexpr std::array kDpis{48, 72, 96, 120, 144, 168, 192};
    if (std::find(kDpis.begin(), kDpis.end(), dpi) == kDpis.end()) {
        DebugLog::Write("MSG_WND DPI SET ERROR");
        dpi = 96;
    }
    // Only this window: the others already run at the main window's DPI.
    m_pm.SetDPI(dpi);
}

int ShowMessage(QWidget* parent, const QString& title, const QString& text, int dpi,
                bool textIsLanguageId, int buttonMode) {
    auto* window = new CMsgWnd();
    if (!window->Create(parent, QStringLiteral("msgwnd"))) {
        DebugLog::Write("message window: " + window->GetLastError().toStdString());
        delete window;
        return 0;
    }
    window->SetContent(title, text, textIsLanguageId, buttonMode);
    window->SetDpi(dpi);
    window->CenterWindow();
    return window->ShowModal() == 1 ? 1 : 0;
}
