#pragma once
// The device picture: a panel of key buttons that paints them itself (see KeyPicture), and its
// rubber band: dragging over the panel marks every key button whose rectangle meets the band
// and reports "click_select_end".

#include "dui/CContainerUI.h"
#include "dui/CPaintManagerUI.h"
#include "ui/KeyPicture.h"

inline const QString DUI_MSGTYPE_CLICKSELECTEND = QStringLiteral("click_select_end");

class CSelectPanelUI : public dui::CVerticalLayoutUI {
public:
    ~CSelectPanelUI() override;

    QString GetClass() const override { return QStringLiteral("SelectPanel"); }
    void DoEvent(dui::TEventUI& event) override;
    void SetPos(const QRect& rc) override;
    void OnResourceChanged() override;

    QRect SelectionRect() const { return m_selection; }
    KeyPicture& Picture() { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MarkSelectedKeys();

    KeyPicture m_picture{*this};
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_anchor;
    QPoint m_current;
    QRect m_selection;
};
