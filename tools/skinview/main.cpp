// skinview LAYOUT OUT.png [--lang FILE] [--dpi N]
// Renders a layout (a file of a skin folder, or a res.xml id such as XML_MAIN looked up in the
// skin folder beside this program) to a PNG at the layout's own size, without a display.

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "dui/CSkinSnapshot.h"
#include "platform/DebugLog.h"

namespace {

constexpr const char* kUsage = "usage: skinview LAYOUT OUT.png [--lang FILE] [--dpi N]\n";

struct Arguments {
    QString layout;
    QString output;
    dui::CSkinSnapshot::Options options;
};

bool ParseArguments(int argc, char** argv, Arguments& args) {
    QStringList positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--lang" || arg == "--dpi") && i + 1 < argc) {
            const QString value = QString::fromLocal8Bit(argv[++i]);
            if (arg == "--lang") {
                args.options.languageFile = QFileInfo(value).absoluteFilePath();
            } else {
                bool ok = false;
                args.options.dpi = value.toInt(&ok);
                if (!ok) {
                    return false;
                }
            }
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            positional << QString::fromLocal8Bit(argv[i]);
        }
    }
    if (positional.size() != 2) {
        return false;
    }
    args.layout = positional[0];
    args.output = positional[1];
    return true;
}

// A layout file's skin folder is the nearest folder above it that holds res.xml (images and
// includes are named from there); an id is looked up in the skin folder beside the program.
QString FindSkinFolder(QString& layout) {
    const QFileInfo file(layout);
    if (file.isFile()) {
        for (QDir dir = file.absoluteDir();;) {
            if (dir.exists(QStringLiteral("res.xml"))) {
                layout = dir.relativeFilePath(file.absoluteFilePath());
                return dir.absolutePath();
            }
            if (!dir.cdUp()) {
                break;
            }
        }
        layout = file.fileName();
        return file.absolutePath();
    }
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/skin");
    if (QDir(beside).exists()) {
        return beside;
    }
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/../share/dravun-moskeral/skin");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    DebugLog::SetEnabled(true);  // unknown tags and missing images are worth seeing here
    const QString skin = FindSkinFolder(args.layout);
    dui::CPaintManagerUI::SetResourcePath(skin);
    if (QFileInfo::exists(skin + QStringLiteral("/res.xml"))) {
        dui::CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml"));
    }
    QString error;
    const QImage image = dui::CSkinSnapshot::Render(args.layout, args.options, error);
    if (image.isNull()) {
        std::fprintf(stderr, "skinview: %s\n", qPrintable(error));
        return 1;
    }
    if (!image.save(args.output, "PNG")) {
        std::fprintf(stderr, "skinview: cannot write %s\n", qPrintable(args.output));
        return 1;
    }
    return 0;
}
