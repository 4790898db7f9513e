#pragma once
// The device picture's rubber band: dragging over the panel marks every key button whose
// rectangle meets the band and reports "click_select_end".

#include "dui/CContainerUI.h"
#include "dui/CPaintManagerUI.h"

inline const QString DUI_MSGTYPE_CLICKSELECTEND = QStringLiteral("click_select_end");

class CSelectPanelUI : public dui::CVerticalLayoutUI {
public:
    QString GetClass() const override { return QStringLiteral("SelectPanel"); }
    void DoEvent(dui::TEventUI& event) override;

    QRect SelectionRect() const { return m_selection; }

private:
    void MarkSelectedKeys();

    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_anchor;
    QPoint m_current;
    QRect m_selection;
};
