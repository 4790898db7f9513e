#pragma once
// Text controls: the label (one line, aligned, ellipsis) and the text (wrapped lines).

#include "dui/CControlUI.h"

namespace dui {

class CLabelUI : public CControlUI {
public:
    QString GetClass() const override { return QStringLiteral("Label"); }

    uint32_t GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(uint32_t argb);
    uint32_t GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    void SetDisabledTextColor(uint32_t argb);
    QMargins GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(const QMargins& padding);
    // Qt alignment flags of the text within the control.
    int GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(int alignment);
    bool IsMultiLine() const { return m_bMultiLine; }
    void SetMultiLine(bool multiLine);

    void SetAttribute(const QString& name, const QString& value) override;
    void PaintText(QPainter& painter) override;

protected:
    // Draws the text with a colour chosen by the subclass for its state.
    void DrawText(QPainter& painter, const QString& text, uint32_t colour);
    QRect TextRect() const;

    uint32_t m_dwTextColor = 0xFFE6E8EC;
    uint32_t m_dwDisabledTextColor = 0xFF5C6370;
    QMargins m_rcTextPadding;
    int m_uTextStyle = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_bMultiLine = false;
    bool m_bEndEllipsis = false;
};

class CTextUI : public CLabelUI {
public:
    CTextUI();
    QString GetClass() const override { return QStringLiteral("Text"); }
};

}  // namespace dui
