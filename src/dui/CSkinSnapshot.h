#pragma once
// Renders a layout to an image without showing it on screen, at the layout's own size, so a
// skin can be looked at and checked anywhere. Tags that only the program's own windows know
// (custom controls) are drawn as labelled placeholders.

#include <QImage>
#include <QString>

namespace dui {

class CSkinSnapshot {
public:
    struct Options {
        QString languageFile;  // empty keeps the loaded texts
        int dpi = 96;
    };

    // The layout (a res.xml id or a file of the resource folder) as an image; a null image
    // with error set when it cannot be built.
    static QImage Render(const QString& layout, const Options& options, QString& error);
};

}  // namespace dui
