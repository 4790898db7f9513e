#include "ui/FontTable.h"

#include <QFontDatabase>

#include "dui/CPaintManagerUI.h"

const std::array<FontTableRow, 14>& FontTable() {
    static const std::array<FontTableRow, 14> table{{
        {-1, 14, false, false},
        {0, 15, false, false},
        {1, 14, false, true},
        {2, 18, false, false},
        {3, 30, false, false},
        {4, 16, false, false},
        {5, 20, false, false},
        {6, 22, false, false},
        {7, 14, false, false},
        {8, 12, false, false},
        {9, 11, false, false},
        {10, 10, false, false},
        {11, 28, false, false},
        {50, 18, true, false},
    }};
    return table;
}

void BuildFontTable(dui::CPaintManagerUI& manager, const QString& face) {
    manager.RemoveAllFonts(true);
    for (const FontTableRow& row : FontTable()) {
        if (row.id < 0) {
            manager.SetDefaultFont(face, row.size, row.bold, row.underline, false, true);
        } else {
            manager.AddFont(row.id, face, row.size, row.bold, row.underline, false, true);
        }
    }
}

QStringList FallbackFacesFor(const QString& languageName) {
    QFontDatabase::WritingSystem system = QFontDatabase::Latin;
    QStringList preferred;
    if (languageName.startsWith(QLatin1String("zh"))) {
        system = QFontDatabase::SimplifiedChinese;
        preferred = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                     QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Source Han Sans SC")};
    } else {
        return {};
    }
    const QStringList installed = QFontDatabase::families(system);
    QStringList faces;
    for (const QString& face : preferred) {
        if (installed.contains(face)) {
            faces.append(face);
        }
    }
    if (faces.isEmpty() && !installed.isEmpty()) {
        faces.append(installed.first());
    }
    return faces;
}
