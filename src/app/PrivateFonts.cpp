#include "app/PrivateFonts.h"

#include <QFile>
#include <QFontDatabase>

#include "platform/DebugLog.h"

const std::vector<QString>& PrivateFonts::FileNames() {
    static const std::vector<QString> names{
        QStringLiteral("Font/Simplified_Chinese.ttf"), QStringLiteral("Font/Skyreach-Regular.otf"),
        QStringLiteral("Font/NotoSansThai-Regular.ttf"),
        QStringLiteral("Font/NotoSansCJKtc-Regular.otf"), QStringLiteral("Font/arial.ttf")};
    return names;
}

PrivateFonts::PrivateFonts(const std::filesystem::path& programFolder) {
    const QString folder = QString::fromStdString(programFolder.string()) + QChar('/');
    for (const QString& name : FileNames()) {
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        if (id >= 0) {
            m_ids.push_back(id);
        } else {
            DebugLog::Write("font not usable: " + name.toStdString());
        }
    }
}

PrivateFonts::~PrivateFonts() {
    for (auto id = m_ids.rbegin(); id != m_ids.rend(); ++id) {
        QFontDatabase::removeApplicationFont(*id);
    }
}
