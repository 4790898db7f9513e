#pragma once
// The program's modal message box: a title, a text and one or two buttons. ShowMessage returns
// 1 when "confirm_btn" closed it and 0 otherwise.

#include "dui/WindowImplBase.h"

namespace dui {
class CControlUI;
}

enum MessageButtons {
    kMessageNotice = 0,    // "confirm_btn" only
    kMessageQuestion = 1,  // "confirm_btn" and "cancel_btn"
};

class CMsgWnd : public dui::WindowImplBase {
public:
    QString GetSkinFile() override { return QStringLiteral("XML_MSG"); }
    QString GetWindowClassName() const override { return QStringLiteral("MsgWnd"); }
    void InitWindow() override;
    void OnClick(dui::TNotifyUI& msg) override;
    void OnFinalMessage() override { deleteLater(); }

    // Empty title or text keep the layout's; textIsLanguageId makes the text a language key.
    // Button modes other than the two above keep the layout's buttons.
    void SetContent(const QString& title, const QString& text, bool textIsLanguageId,
                    int buttonMode);
    // One of 48, 72, 96, 120, 144, 168, 192; any other value is logged and taken as 96.
    void SetDpi(int dpi);

private:
    dui::CControlUI* m_closeButton = nullptr;
};

int ShowMessage(QWidget* parent, const QString& title, const QString& text, int dpi,
                bool textIsLanguageId, int buttonMode);
