#include "ui/CAboutWnd.h"

#include "ui/CSetWnd.h"

using dui::CControlUI;

LRESULT CAboutWnd::HandleCustomMessage(dui::UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                       bool& handled) {
    handled = message == setwnd::kMsgLanguageChanged;
    if (handled) {
        // The label is composed from a translated text: compose it again.
        SetVersionLabel(m_version);
        update();
    }
    return 0;
}

void CAboutWnd::OnClick(dui::TNotifyUI& msg) {
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (name == QLatin1String("menubtn") || name == QLatin1String("homepage_btn")) {
        return;
    }
    if (name == QLatin1String("about_ok_btn")) {
        Close(0);
        return;
    }
    WindowImplBase::OnClick(msg);
}

void CAboutWnd::SetVersionLabel(const QString& version) {
    m_version = version;
    CControlUI* probe = m_pm.FindControl(QStringLiteral("text_test"));
    CControlUI* label = m_pm.FindControl(QStringLiteral("software_ver_label"));
    if (probe == nullptr || label == nullptr) {
        return;
    }
    probe->SetResourceText(true);
    probe->SetText(QStringLiteral("software_rev_text"));
    label->SetText(probe->GetText() + version);
}
