#include "dui/CLabelUI.h"

#include <QFontMetrics>
#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/UIAttributes.h"

namespace dui {

void CLabelUI::SetTextColor(uint32_t argb) {
    m_dwTextColor = argb;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(uint32_t argb) {
    m_dwDisabledTextColor = argb;
    Invalidate();
}

void CLabelUI::SetTextPadding(const QMargins& padding) {
    m_rcTextPadding = padding;
    Invalidate();
}

void CLabelUI::SetTextStyle(int alignment) {
    m_uTextStyle = alignment;
    Invalidate();
}

void CLabelUI::SetMultiLine(bool multiLine) {
    m_bMultiLine = multiLine;
    Invalidate();
}

void CLabelUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    const QString lower = value.toLower();
    if (key == "textcolor") {
        SetTextColor(attr::ParseColor(value));
    } else if (key == "disabledtextcolor") {
        SetDisabledTextColor(attr::ParseColor(value));
    } else if (key == "textpadding") {
        SetTextPadding(attr::ParseMargins(value));
    } else if (key == "align") {
        const int horizontal = lower.contains("center")  ? Qt::AlignHCenter
                               : lower.contains("right") ? Qt::AlignRight
                                                         : Qt::AlignLeft;
        SetTextStyle((m_uTextStyle & ~Qt::AlignHorizontal_Mask) | horizontal);
    } else if (key == "valign") {
        const int vertical = lower.contains("top")      ? Qt::AlignTop
                             : lower.contains("bottom") ? Qt::AlignBottom
                                                        : Qt::AlignVCenter;
        SetTextStyle((m_uTextStyle & ~Qt::AlignVertical_Mask) | vertical);
    } else if (key == "endellipsis") {
        m_bEndEllipsis = attr::ParseBool(value);
    } else if (key == "wordbreak" || key == "multiline") {
        SetMultiLine(attr::ParseBool(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

QRect CLabelUI::TextRect() const {
    return m_rcItem.marginsRemoved(m_pManager ? m_pManager->ScaleMargins(m_rcTextPadding)
                                              : m_rcTextPadding);
}

void CLabelUI::PaintText(QPainter& painter) {
    DrawText(painter, GetText(), IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor);
}

void CLabelUI::DrawText(QPainter& painter, const QString& text, uint32_t colour) {
    if (text.isEmpty() || (colour >> 24) == 0) {
        return;
    }
    const QFont font = m_pManager ? m_pManager->GetFont(m_iFont) : QFont();
    const QRect rc = TextRect();
    painter.save();
    painter.setFont(font);
    painter.setPen(CRenderEngine::ToColor(colour));
    if (m_bMultiLine) {
        painter.drawText(rc, m_uTextStyle | Qt::TextWordWrap, text);
    } else {
        const QString shown =
            m_bEndEllipsis ? QFontMetrics(font).elidedText(text, Qt::ElideRight, rc.width()) : text;
        painter.drawText(rc, m_uTextStyle | Qt::TextSingleLine, shown);
    }
    painter.restore();
}

CTextUI::CTextUI() {
    m_bMultiLine = true;
    m_uTextStyle = Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace dui
