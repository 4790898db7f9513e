#include "dui/CEditUI.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/CResourceManager.h"
#include "dui/UIAttributes.h"

namespace dui {

CEditUI::CEditUI() : m_edit(new QLineEdit(this)) {
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    m_rcTextPadding = QMargins(8, 0, 8, 0);
    setCursor(Qt::IBeamCursor);
    QObject::connect(m_edit, &QLineEdit::textEdited, this, [this] {
        if (m_pManager) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
        }
    });
    QObject::connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_pManager) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        }
    });
    ApplyLook();
}

QString CEditUI::GetText() const {
    return m_edit->text();
}

void CEditUI::SetText(const QString& text) {
    m_sText = text;
    m_edit->setText(m_bResourceText ? CResourceManager::GetInstance().GetText(text, GetClass())
                                    : text);
}

int CEditUI::GetMaxChar() const {
    return m_edit->maxLength();
}

void CEditUI::SetMaxChar(int maxChars) {
    m_edit->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void CEditUI::SetNumberOnly(bool numberOnly) {
    m_bNumberOnly = numberOnly;
    m_edit->setValidator(numberOnly ? new QRegularExpressionValidator(  // owned by the edit
                                          QRegularExpression(QStringLiteral("[0-9]*")), m_edit)
                                    : nullptr);
}

bool CEditUI::IsReadOnly() const {
    return m_edit->isReadOnly();
}

void CEditUI::SetReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
}

void CEditUI::SetPasswordMode(bool password) {
    m_edit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void CEditUI::SetTipValue(const QString& hint) {
    m_sTipValue = hint;
    OnResourceChanged();
}

void CEditUI::SetSel(int start, int end) {
    const int length = m_edit->text().size();
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, start, length);
    m_edit->setSelection(start, end - start);
}

void CEditUI::SetSelAll() {
    m_edit->selectAll();
}

void CEditUI::SetCaretPos(int pos) {
    m_edit->setCursorPosition(pos);
}

int CEditUI::GetCaretPos() const {
    return m_edit->cursorPosition();
}

void CEditUI::SetFocus() {
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool CEditUI::IsFocused() const {
    return m_edit->hasFocus();
}

void CEditUI::SetEnabled(bool enabled) {
    CLabelUI::SetEnabled(enabled);
    ApplyLook();
}

void CEditUI::SetPos(const QRect& rc) {
    CLabelUI::SetPos(rc);
    ApplyLook();
    m_edit->setGeometry(TextRect().translated(-m_rcItem.topLeft()));
}

void CEditUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == "maxchar") {
        SetMaxChar(attr::ParseInt(value));
    } else if (key == "numberonly") {
        SetNumberOnly(attr::ParseBool(value));
    } else if (key == "readonly") {
        SetReadOnly(attr::ParseBool(value));
    } else if (key == "password") {
        SetPasswordMode(attr::ParseBool(value));
    } else if (key == "tipvalue" || key == "prompttext") {
        SetTipValue(value);
    } else if (key == "tipvaluecolor") {
        m_dwTipValueColor = attr::ParseColor(value);
        ApplyLook();
    } else if (key == "focusbordercolor") {
        m_dwFocusBorderColor = attr::ParseColor(value);
    } else if (key == "textcolor" || key == "font") {
        CLabelUI::SetAttribute(name, value);
        ApplyLook();
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CEditUI::OnResourceChanged() {
    CLabelUI::OnResourceChanged();
    m_edit->setPlaceholderText(
        m_bResourceText ? CResourceManager::GetInstance().GetText(m_sTipValue) : m_sTipValue);
    if (m_bResourceText && !m_sText.isEmpty()) {
        m_edit->setText(CResourceManager::GetInstance().GetText(m_sText, GetClass()));
    }
    ApplyLook();
}

void CEditUI::ApplyLook() {
    if (m_pManager) {
        m_edit->setFont(m_pManager->GetFont(m_iFont));
    }
    const QColor text = CRenderEngine::ToColor(IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor);
    const QColor hint = CRenderEngine::ToColor(m_dwTipValueColor);
    m_edit->setStyleSheet(
        QStringLiteral("QLineEdit{background:transparent;border:none;color:%1;"
                       "selection-background-color:%2;}")
            .arg(text.name(QColor::HexArgb), CRenderEngine::ToColor(m_dwFocusBorderColor).name()));
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::PlaceholderText, hint);
    m_edit->setPalette(palette);
    m_edit->setAlignment(static_cast<Qt::Alignment>(m_uTextStyle));
}

void CEditUI::PaintText(QPainter& /*painter*/) {}

void CEditUI::PaintBorder(QPainter& painter) {
    const uint32_t colour = m_edit->hasFocus() ? m_dwFocusBorderColor : m_dwBorderColor;
    CRenderEngine::DrawBorder(painter, m_rcItem, std::max(Scaled(m_nBorderSize), 1), colour,
                              Scaled(m_nBorderRound));
}

bool CEditUI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && m_pManager) {
        if (event->type() == QEvent::FocusIn) {
            Invalidate();
            m_pManager->SendNotify(this, DUI_MSGTYPE_SETFOCUS);
        } else if (event->type() == QEvent::FocusOut) {
            Invalidate();
            m_pManager->SendNotify(this, DUI_MSGTYPE_KILLFOCUS);
        }
    }
    return CLabelUI::eventFilter(watched, event);
}

}  // namespace dui
