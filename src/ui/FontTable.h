#pragma once
// The shared font table the main window builds on every language change, all in one face,
// and the faces that supply the glyphs a language needs when that face lacks them.

#include <QStringList>

#include <array>

namespace dui {
class CPaintManagerUI;
}

struct FontTableRow {
    int id;  // -1: the default font
    int size;
    bool bold;
    bool underline;
};

const std::array<FontTableRow, 14>& FontTable();

// Removes the shared fonts and adds the table's in `face`. The layouts' own fonts stay: they
// are part of their look.
void BuildFontTable(dui::CPaintManagerUI& manager, const QString& face);

// Installed faces that hold the glyphs of a language ("zh_CN", "en", ...), best first; empty
// when the usual faces cover it.
QStringList FallbackFacesFor(const QString& languageName);
