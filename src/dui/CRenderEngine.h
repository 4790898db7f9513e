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

// The process's look: the layouts are drawn for the dark one; the light one turns every
// neutral colour (greys, near-greys) to its opposite lightness and keeps the chromatic ones.
enum class Look { Dark, Light };

class CRenderEngine {
public:
    static void SetLook(Look look);
    static Look GetLook();
    // A colour of the layouts or code as the current look shows it.
    static uint32_t MapColor(uint32_t argb);
    static QColor ToColor(uint32_t argb) { return QColor::fromRgba(MapColor(argb)); }

    // While alive on the UI thread, colours are drawn as given: pictures of the product (key
    // caps, lights) look the same in every look.
    class TrueColours {
    public:
        TrueColours();
        ~TrueColours();
        TrueColours(const TrueColours&) = delete;
        TrueColours& operator=(const TrueColours&) = delete;

    private:
        bool m_previous;
    };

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
