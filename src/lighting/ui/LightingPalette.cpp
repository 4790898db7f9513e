#include "lighting/ui/LightingPalette.h"

#include "lighting/ColourOptionFile.h"
#include "lighting/ui/CColorSelectWnd.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"

std::optional<LightingState> ChooseLightingColour(QWidget* parent, int dpi, LightingState state,
                                                  const std::filesystem::path& defaultFolder) {
    const std::filesystem::path name = ColourOptionFile::kFileName;
    CColorSelectWnd palette(DataFolders::ProductDataFolder() / name, defaultFolder / name);
    if (!palette.Create(parent, QStringLiteral("PalletDialog"))) {
        DebugLog::Write("palette: " + palette.GetLastError().toStdString());
        return std::nullopt;
    }
    palette.SetWindowDpi(dpi);
    palette.SetColour(0xFF000000u | (uint32_t{state.red} << 16) | (uint32_t{state.green} << 8) |
                      state.blue);
    palette.EnableSevenColour(true);
    palette.SetSevenColour(state.multiColour != 0);
    palette.CenterWindow();
    if (palette.ShowModal() != CColorSelectWnd::kConfirmed) {
        return std::nullopt;
    }
    const uint32_t colour = palette.GetColour();
    state.red = static_cast<uint8_t>(colour >> 16);
    state.green = static_cast<uint8_t>(colour >> 8);
    state.blue = static_cast<uint8_t>(colour);
    state.multiColour = palette.SevenColour() ? 1 : 0;
    return state;
}
