#pragma once
// Text entry: a Qt line edit inside the control's inset, reporting "setfocus", "killfocus",
// "textchanged" (user edits only) and "return". The rich edit is the same entry under its own
// class name, as the layouts use both.

#include "dui/CLabelUI.h"

class QLineEdit;

namespace dui {

class CEditUI : public CLabelUI {
public:
    CEditUI();
    QString GetClass() const override { return QStringLiteral("Edit"); }

    QString GetText() const override;
    void SetText(const QString& text) override;
    int GetMaxChar() const;
    void SetMaxChar(int maxChars);
    bool IsNumberOnly() const { return m_bNumberOnly; }
    void SetNumberOnly(bool numberOnly);
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SetPasswordMode(bool password);
    QString GetTipValue() const { return m_sTipValue; }
    void SetTipValue(const QString& hint);
    // Caret and selection, in characters; -1 as end selects to the end.
    void SetSel(int start, int end);
    void SetSelAll();
    void SetCaretPos(int pos);
    int GetCaretPos() const;
    void SetFocus();
    bool IsFocused() const;

    void SetEnabled(bool enabled) override;
    void SetPos(const QRect& rc) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void OnResourceChanged() override;
    void PaintText(QPainter& painter) override;
    void PaintBorder(QPainter& painter) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyLook();

    QLineEdit* m_edit;  // child widget, owned by this control
    bool m_bNumberOnly = false;
    QString m_sTipValue;
    uint32_t m_dwTipValueColor = 0xFF5C6370;
    uint32_t m_dwFocusBorderColor = 0xFFE8344E;
};

class CRichEditUI : public CEditUI {
public:
    QString GetClass() const override { return QStringLiteral("RichEdit"); }
};

}  // namespace dui
