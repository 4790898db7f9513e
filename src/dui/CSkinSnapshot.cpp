#include "dui/CSkinSnapshot.h"

#include <QApplication>

#include "dui/CLabelUI.h"
#include "dui/CResourceManager.h"
#include "dui/WindowImplBase.h"

namespace dui {

namespace {

class SnapshotWindow : public WindowImplBase {
public:
    explicit SnapshotWindow(QString layout) : m_layout(std::move(layout)) {}
    QString GetSkinFile() override { return m_layout; }
    QString GetWindowClassName() const override { return QStringLiteral("SkinSnapshot"); }

    // A dashed box named after the tag stands in for a control of the program.
    CControlUI* CreateControl(const QString& className) override {
        auto* placeholder = new CLabelUI;  // handed to its container
        placeholder->SetText(className);
        placeholder->SetTextStyle(Qt::AlignCenter);
        placeholder->SetTextColor(0xFF8A93A3);
        placeholder->SetBkColor(0x18FFFFFF);
        placeholder->SetBorderColor(0xFF3A404C);
        placeholder->SetBorderSize(1);
        return placeholder;
    }

private:
    QString m_layout;
};

}  // namespace

QImage CSkinSnapshot::Render(const QString& layout, const Options& options, QString& error) {
    if (!options.languageFile.isEmpty() &&
        !CResourceManager::GetInstance().LoadLanguage(options.languageFile)) {
        error = options.languageFile + ": cannot read the language file";
        return {};
    }
    SnapshotWindow window(layout);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    if (!window.Create(nullptr, QStringLiteral("skin snapshot"))) {
        error = window.GetLastError();
        return {};
    }
    window.GetPaintManager().SetDPI(options.dpi);
    window.show();
    QApplication::processEvents();
    window.GetPaintManager().UpdateLayout();
    return window.grab().toImage();
}

}  // namespace dui
