#include "dui/CRenderEngine.h"

#include <QPainterPath>

#include <algorithm>

#include "dui/CPaintManagerUI.h"
#include "dui/UIAttributes.h"

namespace dui {

namespace {
Look g_look = Look::Dark;
bool g_trueColours = false;
// Colours whose channels lie this close together count as neutral.
constexpr int kNeutralChroma = 48;
}  // namespace

void CRenderEngine::SetLook(Look look) {
    g_look = look;
}

Look CRenderEngine::GetLook() {
    return g_look;
}

uint32_t CRenderEngine::MapColor(uint32_t argb) {
    if (g_look == Look::Dark || g_trueColours) {
        return argb;
    }
    const QColor colour = QColor::fromRgba(argb);
    const int high = std::max({colour.red(), colour.green(), colour.blue()});
    const int low = std::min({colour.red(), colour.green(), colour.blue()});
    if (high - low >= kNeutralChroma) {
        return argb;
    }
    const QColor hsl = colour.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness(), colour.alpha())
        .rgba();
}

CRenderEngine::TrueColours::TrueColours() : m_previous(g_trueColours) {
    g_trueColours = true;
}

CRenderEngine::TrueColours::~TrueColours() {
    g_trueColours = m_previous;
}

namespace {

struct ImageSpec {
    QString file;
    QRect source;
    QRect dest;
    QMargins corner;
    int fade = 255;
};

ImageSpec ParseImageString(const QString& imageString) {
    ImageSpec parsed;
    if (!imageString.contains('=')) {
        parsed.file = imageString.trimmed();
        return parsed;
    }
    for (const auto& [name, value] : attr::ParseAttributeList(imageString)) {
        const QString key = name.toLower();
        if (key == "file" || key == "res") {
            parsed.file = value;
        } else if (key == "source") {
            parsed.source = attr::ParseRect(value);
        } else if (key == "dest") {
            parsed.dest = attr::ParseRect(value);
        } else if (key == "corner") {
            parsed.corner = attr::ParseMargins(value);
        } else if (key == "fade") {
            parsed.fade = std::clamp(attr::ParseInt(value, 255), 0, 255);
        }
    }
    return parsed;
}

// Nine-slice drawing keeps the corners at their own size while the middle stretches.
void DrawNineSlice(QPainter& painter, const QPixmap& image, const QRect& src, const QRect& dst,
                   const QMargins& c) {
    const int sx[4] = {src.left(), src.left() + c.left(), src.right() + 1 - c.right(),
                       src.right() + 1};
    const int sy[4] = {src.top(), src.top() + c.top(), src.bottom() + 1 - c.bottom(),
                       src.bottom() + 1};
    const int dx[4] = {dst.left(), dst.left() + c.left(), dst.right() + 1 - c.right(),
                       dst.right() + 1};
    const int dy[4] = {dst.top(), dst.top() + c.top(), dst.bottom() + 1 - c.bottom(),
                       dst.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect s(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
            const QRect d(QPoint(dx[col], dy[row]), QPoint(dx[col + 1] - 1, dy[row + 1] - 1));
            if (s.isValid() && d.isValid()) {
                painter.drawPixmap(d, image, s);
            }
        }
    }
}

}  // namespace

bool CRenderEngine::DrawImageString(QPainter& painter, CPaintManagerUI* manager,
                                    const QRect& rcItem, const QString& imageString) {
    if (imageString.trimmed().isEmpty() || manager == nullptr) {
        return false;
    }
    const ImageSpec parsed = ParseImageString(imageString);
    const QPixmap image = manager->GetImage(parsed.file);
    if (image.isNull()) {
        return false;
    }
    QRect source =
        parsed.source.isValid() && !parsed.source.isEmpty() ? parsed.source : image.rect();
    source = source.intersected(image.rect());
    QRect dest = rcItem;
    if (parsed.dest.isValid() && !parsed.dest.isEmpty()) {
        dest = manager->ScaleRect(parsed.dest).translated(rcItem.topLeft()).intersected(rcItem);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * parsed.fade / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (parsed.corner.isNull()) {
        painter.drawPixmap(dest, image, source);
    } else {
        DrawNineSlice(painter, image, source, dest, parsed.corner);
    }
    painter.restore();
    return true;
}

void CRenderEngine::DrawColor(QPainter& painter, const QRect& rc, uint32_t argb, int round) {
    if ((argb >> 24) == 0 || rc.isEmpty()) {
        return;
    }
    if (round <= 0) {
        painter.fillRect(rc, ToColor(argb));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColor(argb));
    painter.drawRoundedRect(QRectF(rc), round, round);
    painter.restore();
}

void CRenderEngine::DrawBorder(QPainter& painter, const QRect& rc, int size, uint32_t argb,
                               int round) {
    if (size <= 0 || (argb >> 24) == 0 || rc.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, round > 0);
    QPen pen(ToColor(argb));
    pen.setWidth(size);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = size / 2.0;
    const QRectF inner = QRectF(rc).adjusted(half, half, -half, -half);
    if (round > 0) {
        painter.drawRoundedRect(inner, round, round);
    } else {
        painter.drawRect(inner);
    }
    painter.restore();
}

void CRenderEngine::DrawText(QPainter& painter, CPaintManagerUI* manager, const QRect& rc,
                             const QString& text, uint32_t argb, int fontId, int alignment) {
    if (text.isEmpty() || (argb >> 24) == 0) {
        return;
    }
    painter.save();
    painter.setFont(manager != nullptr ? manager->GetFont(fontId) : QFont());
    painter.setPen(ToColor(argb));
    painter.drawText(rc, alignment, text);
    painter.restore();
}

}  // namespace dui
