#include "dui/CMenuWnd.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QXmlStreamReader>

#include "dui/CRenderEngine.h"

#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "dui/UIAttributes.h"
#include "dui/WindowImplBase.h"
#include "platform/DebugLog.h"

namespace dui {

namespace {

constexpr int kItemHeight = 32;
constexpr int kSeparatorHeight = 9;
constexpr int kFrame = 6;

QPointer<CMenuWnd>& OpenMenu() {
    static QPointer<CMenuWnd> menu;
    return menu;
}

}  // namespace

CMenuWnd* CMenuWnd::GetOpenMenu() {
    return OpenMenu();
}

CMenuWnd::CMenuWnd(WindowImplBase* owner, int dpi)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_owner(owner),
      m_dpi(dpi) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

CMenuWnd* CMenuWnd::CreateMenu(WindowImplBase* owner, const QString& xml, QPoint point,
                               UINT alignment) {
    if (CMenuWnd* open = OpenMenu()) {
        open->close();
    }
    const int dpi = owner != nullptr ? owner->GetPaintManager().GetDPI() : 96;
    auto* menu = new CMenuWnd(owner, dpi);  // deletes itself when closed
    if (!menu->Load(xml)) {
        delete menu;
        return nullptr;
    }
    if (owner != nullptr) {
        menu->setFont(owner->GetPaintManager().GetFont(-1));
    }
    menu->Place(point, alignment);
    OpenMenu() = menu;
    menu->show();
    return menu;
}

bool CMenuWnd::Load(const QString& xml) {
    const QString mapped = CResourceManager::GetInstance().GetXmlPath(xml);
    QString path = QDir::fromNativeSeparators(mapped.isEmpty() ? xml : mapped);
    if (QDir::isRelativePath(path)) {
        path = CPaintManagerUI::GetResourcePath() + path;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DebugLog::Write("cannot open menu " + path.toStdString());
        return false;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name().compare(QStringLiteral("Menu"), Qt::CaseInsensitive) == 0) {
            m_width = attr::ParseInt(a.value("width").toString(), m_width);
        } else if (reader.name().compare(QStringLiteral("MenuSeparator"), Qt::CaseInsensitive) ==
                   0) {
            Item item;
            item.separator = true;
            m_items.push_back(item);
        } else if (reader.name().compare(QStringLiteral("MenuElement"), Qt::CaseInsensitive) == 0) {
            if (a.hasAttribute("visible") && !attr::ParseBool(a.value("visible").toString())) {
                continue;
            }
            Item item;
            item.cmd.szName = a.value("name").toString();
            item.cmd.szUserData = a.value("userdata").toString();
            const QString text = a.value("text").toString();
            item.cmd.szText = attr::ParseBool(a.value("resourcetext").toString())
                                  ? CResourceManager::GetInstance().GetText(text)
                                  : text;
            item.checkable = attr::ParseBool(a.value("checkable").toString());
            item.cmd.bChecked = attr::ParseBool(a.value("checked").toString());
            item.enabled =
                !a.hasAttribute("enabled") || attr::ParseBool(a.value("enabled").toString());
            m_items.push_back(item);
        }
    }
    if (reader.hasError()) {
        DebugLog::Write(QStringLiteral("%1:%2: %3")
                            .arg(path)
                            .arg(reader.lineNumber())
                            .arg(reader.errorString())
                            .toStdString());
        return false;
    }
    int height = 2 * kFrame;
    for (const Item& item : m_items) {
        height += item.separator ? kSeparatorHeight : kItemHeight;
    }
    resize(Scale(m_width), Scale(height));
    return true;
}

void CMenuWnd::Place(QPoint point, UINT alignment) {
    QPoint topLeft(point.x(), point.y());
    if ((alignment & eMenuAlignment_Right) != 0) {
        topLeft.setX(point.x() - width());
    }
    if ((alignment & eMenuAlignment_Bottom) != 0) {
        topLeft.setY(point.y() - height());
    }
    if (QScreen* screen = QGuiApplication::screenAt(point)) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(topLeft);
}

QString CMenuWnd::GetItemName(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].cmd.szName
                                                : QString();
}

QRect CMenuWnd::ItemBand(int index) const {
    int y = Scale(kFrame);
    for (int i = 0; i < GetItemCount(); ++i) {
        const int h =
            Scale(m_items[static_cast<size_t>(i)].separator ? kSeparatorHeight : kItemHeight);
        if (i == index) {
            return QRect(Scale(kFrame), y, width() - 2 * Scale(kFrame), h);
        }
        y += h;
    }
    return {};
}

QRect CMenuWnd::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount() || m_items[static_cast<size_t>(index)].separator) {
        return {};
    }
    return ItemBand(index);
}

void CMenuWnd::SetItemChecked(const QString& name, bool checked) {
    for (Item& item : m_items) {
        if (item.cmd.szName == name) {
            item.cmd.bChecked = checked;
        }
    }
    update();
}

void CMenuWnd::SetItemEnabled(const QString& name, bool enabled) {
    for (Item& item : m_items) {
        if (item.cmd.szName == name) {
            item.enabled = enabled;
        }
    }
    update();
}

int CMenuWnd::ItemAt(QPoint pos) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).contains(pos) && m_items[static_cast<size_t>(i)].enabled) {
            return i;
        }
    }
    return -1;
}

void CMenuWnd::Pick(int index) {
    Item& item = m_items[static_cast<size_t>(index)];
    if (item.checkable) {
        item.cmd.bChecked = !item.cmd.bChecked;
    }
    const MenuCmd cmd = item.cmd;
    QPointer<WindowImplBase> owner = m_owner;
    hide();
    if (owner) {
        owner->SendMessage(WM_MENUCLICK, reinterpret_cast<WPARAM>(&cmd), 0);
    }
    close();
}

void CMenuWnd::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(CRenderEngine::ToColor(0xFF2E333D));
    painter.setBrush(CRenderEngine::ToColor(0xFF1E2128));
    painter.drawRoundedRect(panel, Scale(6), Scale(6));
    for (int i = 0; i < GetItemCount(); ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        if (item.separator) {
            const int y = ItemBand(i).center().y();
            painter.fillRect(QRect(Scale(kFrame + 8), y, width() - 2 * Scale(kFrame + 8), 1),
                             CRenderEngine::ToColor(0xFF2E333D));
            continue;
        }
        const QRect rc = GetItemRect(i);
        if (i == m_hot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(CRenderEngine::ToColor(0xFF2A2F38));
            painter.drawRoundedRect(QRectF(rc), Scale(4), Scale(4));
            painter.fillRect(
                QRect(rc.left(), rc.top() + Scale(8), Scale(3), rc.height() - Scale(16)),
                CRenderEngine::ToColor(0xFFE8344E));
        }
        painter.setPen(item.enabled ? CRenderEngine::ToColor(i == m_hot ? 0xFFFFFFFF : 0xFFE6E8EC)
                                    : CRenderEngine::ToColor(0xFF5C6370));
        painter.drawText(rc.adjusted(Scale(14), 0, -Scale(30), 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.cmd.szText);
        if (item.cmd.bChecked) {
            QPainterPath tick;
            const QPointF c(rc.right() - Scale(16), rc.center().y());
            tick.moveTo(c + QPointF(-Scale(5), 0));
            tick.lineTo(c + QPointF(-Scale(1), Scale(4)));
            tick.lineTo(c + QPointF(Scale(6), -Scale(4)));
            QPen pen(CRenderEngine::ToColor(0xFFE8344E), Scale(2));
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
    }
}

void CMenuWnd::mouseMoveEvent(QMouseEvent* event) {
    const int hot = ItemAt(event->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void CMenuWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        close();
        return;
    }
    const int index = ItemAt(event->position().toPoint());
    if (index >= 0) {
        Pick(index);
    }
}

void CMenuWnd::leaveEvent(QEvent* /*event*/) {
    m_hot = -1;
    update();
}

void CMenuWnd::keyPressEvent(QKeyEvent* event) {
    const int count = GetItemCount();
    auto step = [&](int direction) {
        int i = m_hot >= 0 ? m_hot : (direction > 0 ? -1 : 0);
        for (int n = 0; n < count; ++n) {
            i = (i + direction + count) % count;
            if (!m_items[static_cast<size_t>(i)].separator &&
                m_items[static_cast<size_t>(i)].enabled) {
                m_hot = i;
                update();
                return;
            }
        }
    };
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_Down:
            step(1);
            break;
        case Qt::Key_Up:
            step(-1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_hot >= 0) {
                Pick(m_hot);
            }
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace dui
