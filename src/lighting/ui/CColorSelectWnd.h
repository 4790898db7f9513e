#pragma once
// The modal colour palette: a picker, red/green/blue edits, the chosen colour's swatch, twenty
// presets and twenty favourites kept in the palette file, and a seven-colour choice the opener
// may offer. ShowModal gives kConfirmed (GetColour holds the choice), kClosed, or kNoPicker
// when the layout lacks its picker. Closing it ends only the dialog.

#include <cstdint>
#include <filesystem>

#include "dui/WindowImplBase.h"
#include "lighting/ColourOptionFile.h"

namespace dui {
class CColorPaletteUI;
}

class CColorSelectWnd : public dui::WindowImplBase {
public:
    static constexpr dui::UINT kClosed = 0;
    static constexpr dui::UINT kConfirmed = 1;
    static constexpr dui::UINT kNoPicker = 2;
    static constexpr int kFavouriteNone = -1;

    // The user's palette file and the default it is made from.
    CColorSelectWnd(std::filesystem::path userFile, std::filesystem::path defaultFile);

    QString GetSkinFile() override { return QStringLiteral("PalletDialog.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("ColorSelectWnd"); }
    void InitWindow() override;
    void Notify(dui::TNotifyUI& msg) override;
    void OnClick(dui::TNotifyUI& msg) override;

    // One of 48, 72, 96, 120, 144, 168, 192; any other value is logged and taken as 96.
    void SetWindowDpi(int dpi);
    void SetColour(uint32_t argb);
    uint32_t GetColour() const { return currentColour; }
    void EnableSevenColour(bool enabled);
    void SetSevenColour(bool on);
    bool SevenColour() const { return sevenColour; }
    int SelectedPreset() const { return selectedPreset; }
    int SelectedFavourite() const { return selectedFavourite; }

private:
    void Initialise();
    void ApplyCurrentColour();
    void ShowComponents(uint32_t argb);
    void LoadPresetColours();
    void SavePresetColours();
    void LoadFavouriteColours();
    void SaveFavouriteColours();
    void ReadEdits();
    dui::CControlUI* Slot(const QString& prefix, int index);

    ColourOptionFile file;
    dui::CColorPaletteUI* picker = nullptr;
    int dpi = 96;
    uint32_t currentColour = 0xFFFFFFFFu;
    int selectedPreset = ColourOptionFile::kDefaultPreset;
    int selectedFavourite = 0;
    bool sevenColour = false;
};
