#pragma once
// The background and look picker under the main window's "skinbtn": picture and colour
// swatches, a reset, a custom picture from disk and the dark or light look. A choice goes to
// every window through the skin-change broadcast and is kept in "main.ini". The picker closes
// when it loses the focus and deletes itself.

#include <functional>

#include "dui/WindowImplBase.h"

class SkinRecord;

class CSkinFrame : public dui::WindowImplBase {
public:
    // Asks the user for a picture file; empty when cancelled.
    using PictureChooser = std::function<QString(QWidget* parent)>;

    static constexpr const char* kResetImage = "common/background.png";

    // The picker for `anchor` (a control of `owner`); shown by Open.
    CSkinFrame(dui::WindowImplBase& owner, dui::CControlUI* anchor);

    QString GetSkinFile() override { return QStringLiteral("skin.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("UISkinFrame"); }
    void OnClick(dui::TNotifyUI& msg) override;
    void OnFinalMessage() override { deleteLater(); }

    // Builds the layout, places it under the anchor and shows it; false when the layout does
    // not build (the frame then deletes itself).
    bool Open();
    // The custom picture dialog; a real file dialog unless replaced (tests).
    void SetPictureChooser(PictureChooser chooser) { m_chooser = std::move(chooser); }

    // Whether a file is a picture the background can show: readable, decodable, of sane size.
    static bool IsUsablePicture(const QString& path);

private:
    void ChooseCustomPicture();
    void ShowCustomError(bool shown);

    dui::WindowImplBase& m_owner;
    dui::CControlUI* m_anchor;
    PictureChooser m_chooser;
};

// Applies a look to every open window and keeps it in "main.ini"; false when the name is not a
// look.
bool ApplyLookByName(const QString& name, bool store);
