#pragma once
// Drawing helpers shared by the controls: image strings, colours, borders and text.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

namespace dui {

class CPaintManagerUI;

class CRenderEngine {
public:
    static QColor ToColor(uint32_t argb) { return QColor::fromRgba(argb); }

    // Draws an image string into rcItem: a bare file name under the resource path, or
    // "file='..' source='l,t,r,b' dest='l,t,r,b' corner='l,t,r,b' fade='0-255'" ("res" is
    // accepted for "file"). False when the image cannot be loaded.
    static bool DrawImageString(QPainter& painter, CPaintManagerUI* manager, const QRect& rcItem,
                                const QString& imageString);

    static void DrawColor(QPainter& painter, const QRect& rc, uint32_t argb, int round = 0);
    static void DrawBorder(QPainter& painter, const QRect& rc, int size, uint32_t argb,
                           int round = 0);
    // Text in a font of the manager's table (-1 the default), with Qt alignment flags.
    static void DrawText(QPainter& painter, CPaintManagerUI* manager, const QRect& rc,
                         const QString& text, uint32_t argb, int fontId, int alignment);
};

}  // namespace dui
