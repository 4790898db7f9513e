#include "dui/CComboUI.h"

#include <QListWidget>
#include <QScreen>

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/UIAttributes.h"

namespace dui {

CComboUI::CComboUI() {
    setCursor(Qt::PointingHandCursor);
    m_listInfo.rcTextPadding = QMargins(10, 0, 10, 0);
}

// The open drop-down goes first, while its signals can still reach a whole combo.
CComboUI::~CComboUI() {
    delete m_dropDown.data();
}

bool CComboUI::SelectItem(int index, bool /*takeFocus*/, bool triggerEvent) {
    if (index == m_iCurSel) {
        return true;
    }
    if (index != -1 && dynamic_cast<IListItemUI*>(GetItemAt(index)) == nullptr) {
        return false;
    }
    const int old = m_iCurSel;
    if (auto* previous = dynamic_cast<IListItemUI*>(GetItemAt(old))) {
        previous->Select(false);
    }
    m_iCurSel = index;
    if (auto* current = dynamic_cast<IListItemUI*>(GetItemAt(index))) {
        current->Select(true);
    }
    Invalidate();
    if (triggerEvent && m_pManager) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), old);
    }
    return true;
}

QString CComboUI::GetText() const {
    const CControlUI* item = GetItemAt(m_iCurSel);
    return item != nullptr ? item->GetText() : QString();
}

bool CComboUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) {
        return false;
    }
    control->SetInternVisible(false);  // items appear only in the drop-down
    if (index <= m_iCurSel) {
        ++m_iCurSel;
    }
    RenumberListItems(*this, this);
    if (index == m_iInitSel) {
        SelectItem(index, false, false);  // the item the layout selects
    }
    return true;
}

bool CComboUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control, doNotDestroy)) {
        return false;
    }
    if (index == m_iCurSel) {
        m_iCurSel = -1;
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    RenumberListItems(*this, this);
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CComboUI::Activate() {
    if (!CControlUI::Activate()) {
        return false;
    }
    ShowDropDown();
    return true;
}

void CComboUI::ShowDropDown() {
    if (m_dropDown) {
        m_dropDown->close();
    }
    // A popup list of one column that scrolls, rather than a menu: a long menu splits into
    // columns that cover the whole window.
    m_dropDown = new QListWidget(this);  // owned by the combo, deleted when closed
    m_dropDown->setWindowFlags(Qt::Popup);
    m_dropDown->setAttribute(Qt::WA_DeleteOnClose);
    m_dropDown->setObjectName(QStringLiteral("comboDropDown"));
    m_dropDown->setFont(m_pManager ? m_pManager->GetFont(m_listInfo.nFont) : QFont());
    m_dropDown->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_dropDown->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_dropDown->setUniformItemSizes(true);
    m_dropDown->setMouseTracking(true);
    m_dropDown->setStyleSheet(
        QStringLiteral("QListWidget{background:%5;border:1px solid %6;padding:4px 0;outline:0;}"
                       "QListWidget::item{color:%1;padding:0 14px;height:%2px;border:0;}"
                       "QListWidget::item:hover{background:%3;color:%7;}"
                       "QListWidget::item:selected{background:%3;color:%4;"
                       "border-left:3px solid %4;}"
                       "QListWidget::item:disabled{color:#5C6370;}"
                       "QScrollBar:vertical{background:%5;width:8px;margin:0;}"
                       "QScrollBar::handle:vertical{background:%6;border-radius:4px;"
                       "min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}")
            .arg(CRenderEngine::ToColor(m_listInfo.dwTextColor).name())
            .arg(Scaled(kDropDownItemHeight))
            .arg(CRenderEngine::ToColor(m_listInfo.dwHotBkColor).name(),
                 CRenderEngine::ToColor(m_listInfo.dwSelectedMarkColor).name(),
                 CRenderEngine::ToColor(0xFF1E2128).name(),
                 CRenderEngine::ToColor(0xFF2E333D).name(),
                 CRenderEngine::ToColor(0xFFFFFFFF).name()));
    QListWidgetItem* chosen = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* item = GetItemAt(i);
        if (!item->IsVisible()) {
            continue;
        }
        auto* row = new QListWidgetItem(item->GetText(), m_dropDown);
        row->setData(Qt::UserRole, i);
        if (!item->IsEnabled()) {
            row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
        }
        if (i == m_iCurSel) {
            chosen = row;
        }
    }
    const auto pick = [this](QListWidgetItem* row) {
        const int index = row->data(Qt::UserRole).toInt();
        m_dropDown->close();
        SelectItem(index);
    };
    QObject::connect(m_dropDown, &QListWidget::itemClicked, this, pick);
    QObject::connect(m_dropDown, &QListWidget::itemActivated, this, pick);
    QObject::connect(m_dropDown, &QObject::destroyed, this, [this] { Invalidate(); });

    const int rows = std::clamp(m_dropDown->count(), 1, kDropDownRows);
    const int frame = 2 + 2 * 4;  // border and padding
    QSize size(std::max(m_rcItem.width(), Scaled(120)), rows * Scaled(kDropDownItemHeight) + frame);
    QPoint at = mapToGlobal(QPoint(0, height() + Scaled(2)));
    // Opens upwards where the screen ends below the combo.
    if (const QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        size.setHeight(std::min(size.height(), free.height()));
        if (at.y() + size.height() > free.bottom()) {
            at.setY(
                std::max(free.top(), mapToGlobal(QPoint(0, 0)).y() - size.height() - Scaled(2)));
        }
    }
    m_dropDown->resize(size);
    m_dropDown->move(at);
    if (chosen != nullptr) {
        m_dropDown->setCurrentItem(chosen);
        m_dropDown->scrollToItem(chosen, QAbstractItemView::PositionAtCenter);
    }
    m_dropDown->show();
    Invalidate();
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled()) {
                Activate();
            }
            return;
        case UIEVENT_BUTTONUP:
        case UIEVENT_MOUSEMOVE:
        case UIEVENT_DBLCLICK:
            return;
        case UIEVENT_SCROLLWHEEL: {
            // Step to the next shown item in the wheel's direction.
            const int step = event.wParam != 0 ? 1 : -1;
            for (int i = m_iCurSel + step; i >= 0 && i < GetCount(); i += step) {
                if (GetItemAt(i)->IsVisible() && GetItemAt(i)->IsEnabled()) {
                    SelectItem(i);
                    break;
                }
            }
            return;
        }
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            m_bHot = event.Type == UIEVENT_MOUSEENTER && IsEnabled();
            Invalidate();
            return;
        default:
            CContainerUI::DoEvent(event);
    }
}

void CComboUI::SetPos(const QRect& rc) {
    CControlUI::SetPos(rc);  // items are not laid out inside the combo
}

void CComboUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (SetListInfoAttribute(m_listInfo, name, value)) {
        return;
    }
    if (key == "textpadding") {
        m_rcTextPadding = attr::ParseMargins(value);
    } else if (key == "textcolor") {
        m_dwTextColor = attr::ParseColor(value);
    } else if (key == "hotbordercolor") {
        m_dwHotBorderColor = attr::ParseColor(value);
    } else if (key == "arrowcolor") {
        m_dwArrowColor = attr::ParseColor(value);
    } else if (key == "selectedid") {
        m_iInitSel = attr::ParseInt(value, -1);
        SelectItem(m_iInitSel, false, false);
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

void CComboUI::PaintBkColor(QPainter& painter) {
    CRenderEngine::DrawColor(painter, m_rcItem, m_dwBkColor, Scaled(m_nBorderRound));
}

void CComboUI::PaintText(QPainter& painter) {
    const QRect rc = m_rcItem.marginsRemoved(m_pManager ? m_pManager->ScaleMargins(m_rcTextPadding)
                                                        : m_rcTextPadding);
    painter.save();
    painter.setFont(m_pManager ? m_pManager->GetFont(m_iFont) : QFont());
    painter.setPen(CRenderEngine::ToColor(IsEnabled() ? m_dwTextColor : 0xFF5C6370));
    painter.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(GetText(), Qt::ElideRight, rc.width()));
    // The chevron points up while the drop-down is open.
    const qreal size = Scaled(4);
    const QPointF centre(m_rcItem.right() - Scaled(14), m_rcItem.center().y() + 0.5);
    const qreal flip = IsDroppedDown() ? -1 : 1;
    QPainterPath chevron;
    chevron.moveTo(centre.x() - size, centre.y() - flip * size / 2);
    chevron.lineTo(centre.x(), centre.y() + flip * size / 2);
    chevron.lineTo(centre.x() + size, centre.y() - flip * size / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(CRenderEngine::ToColor(m_bHot ? 0xFFE6E8EC : m_dwArrowColor), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
    painter.restore();
}

void CComboUI::PaintBorder(QPainter& painter) {
    const bool active = (m_bHot || IsDroppedDown()) && m_dwHotBorderColor != 0;
    CRenderEngine::DrawBorder(painter, m_rcItem, std::max(Scaled(m_nBorderSize), 1),
                              active ? m_dwHotBorderColor : m_dwBorderColor,
                              Scaled(m_nBorderRound));
}

}  // namespace dui
