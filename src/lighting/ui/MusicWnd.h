#pragma once
// The music window ("music.xml"): the four named colour-level styles of the music lighting.
// A tab per style, its name in an edit and its red, green and blue levels (0-9) on three
// sliders; ShowModal gives kConfirmed ("okbtn", Styles holds the edited set) or kClosed.

#include "dui/WindowImplBase.h"
#include "lighting/AudioStyleFile.h"

class MusicWnd : public dui::WindowImplBase {
public:
    static constexpr dui::UINT kClosed = 0;
    static constexpr dui::UINT kConfirmed = 1;
    static constexpr int kWidth = 369;
    static constexpr int kHeight = 276;

    QString GetSkinFile() override { return QStringLiteral("music.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("MusicWnd"); }
    void Notify(dui::TNotifyUI& msg) override;
    void OnClick(dui::TNotifyUI& msg) override;

    // One of 48, 72, 96, 120, 144, 168, 192; any other value is logged and taken as 96.
    void SetWindowDpi(int dpi);
    // Before the window is shown: the set it starts from.
    void SetStyles(const AudioStyleSet& set);
    const AudioStyleSet& Styles() const { return styles; }
    // Empty when the layout lacks a tab or a slider (then nothing can be edited).
    QString LayoutError() const { return layoutError; }

private:
    void Initialise();
    // The style whose tab is selected; style 0 when none is.
    size_t TabStyle() const;
    void ShowStyle(size_t style);
    void TakeName(size_t style);

    AudioStyleSet styles;
    QString layoutError;
    bool showing = false;  // the sliders are being set from the styles
};
