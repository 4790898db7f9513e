#pragma once
// The about window: the program's name and version.

#include "dui/WindowImplBase.h"

class CAboutWnd : public dui::WindowImplBase {
public:
    QString GetSkinFile() override { return QStringLiteral("AboutWnd.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("AboutWnd"); }
    LRESULT HandleCustomMessage(dui::UINT message, WPARAM wParam, LPARAM lParam,
                                bool& handled) override;
    void OnClick(dui::TNotifyUI& msg) override;
    void OnFinalMessage() override { deleteLater(); }

    // "software_ver_label" shows the translated "software_rev_text" followed by the version.
    void SetVersionLabel(const QString& version);

private:
    QString m_version;
};
