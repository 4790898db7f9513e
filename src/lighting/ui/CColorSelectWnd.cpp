#include "lighting/ui/CColorSelectWnd.h"

#include <array>

#include "dui/CButtonUI.h"
#include "dui/CColorPaletteUI.h"
#include "dui/CEditUI.h"
#include "lighting/ColourComponentText.h"
#include "platform/DebugLog.h"

namespace {

const QString kPresetPrefix = QStringLiteral("color_option_");
const QString kFavouritePrefix = QStringLiteral("collect_color_option_");
const QString kSwatch = QStringLiteral("color_show_btn");
const QString kSevenColour = QStringLiteral("7color");
const QString kSevenColourImage = QStringLiteral("common/base1.png");
const QString kRgbEdits[3] = {QStringLiteral("color_edit_r"), QStringLiteral("color_edit_g"),
                              QStringLiteral("color_edit_b")};
constexpr uint32_t kWhite = 0xFFFFFFFFu;

QString ColourAttribute(uint32_t argb) {
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// The index after a prefix compared without regard to case, or -1.
int IndexAfter(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) {
        return -1;
    }
    bool ok = false;
    const int index = name.mid(prefix.size()).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

}  // namespace

CColorSelectWnd::CColorSelectWnd(std::filesystem::path userFile, std::filesystem::path defaultFile)
    : file(std::move(userFile), std::move(defaultFile)) {}

void CColorSelectWnd::InitWindow() {
    picker = dynamic_cast<dui::CColorPaletteUI*>(m_pm.FindControl(QStringLiteral("Pallet")));
}

dui::CControlUI* CColorSelectWnd::Slot(const QString& prefix, int index) {
    return index < 0 ? nullptr : m_pm.FindControl(prefix + QString::number(index));
}

void CColorSelectWnd::SetWindowDpi(int value) {
    constexpr std::array kDpis{48, 72, 96, 120, 144, 168, 192};
    if (std::find(kDpis.begin(), kDpis.end(), value) == kDpis.end()) {
        DebugLog::Write("SET_WND DPI SET ERROR");
        value = 96;
    }
    if (value == dpi) {
        return;
    }
    dpi = value;
    m_pm.SetDPI(dpi);
}

void CColorSelectWnd::SetColour(uint32_t argb) {
    if (dui::CControlUI* swatch = m_pm.FindControl(kSwatch)) {
        swatch->SetBkImage({});
        swatch->SetBkColor(argb);
    }
    if (picker != nullptr) {
        picker->SetSelectColor(argb);
    }
    currentColour = argb;
    ShowComponents(argb);
}

void CColorSelectWnd::EnableSevenColour(bool enabled) {
    if (auto* check = dynamic_cast<dui::COptionUI*>(m_pm.FindControl(kSevenColour))) {
        check->SetEnabled(enabled);
        if (!enabled) {
            check->Selected(false, false);
        }
    }
    if (dui::CControlUI* layout = m_pm.FindControl(QStringLiteral("7color_layout"))) {
        layout->SetVisible(enabled);
    }
}

void CColorSelectWnd::SetSevenColour(bool on) {
    sevenColour = on;
    if (auto* check = dynamic_cast<dui::COptionUI*>(m_pm.FindControl(kSevenColour))) {
        check->Selected(on, false);
    }
    if (dui::CControlUI* swatch = m_pm.FindControl(kSwatch)) {
        swatch->SetBkImage(on ? kSevenColourImage : QString());
    }
}

void CColorSelectWnd::ShowComponents(uint32_t argb) {
    const int components[3] = {static_cast<int>((argb >> 16) & 0xFF),
                               static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
    for (int i = 0; i < 3; ++i) {
        if (dui::CControlUI* edit = m_pm.FindControl(kRgbEdits[i])) {
            edit->SetText(QString::number(components[i]));
        }
    }
}

void CColorSelectWnd::ApplyCurrentColour() {
    auto* favourite = dynamic_cast<dui::COptionUI*>(Slot(kFavouritePrefix, selectedFavourite));
    if (favourite != nullptr && favourite->IsSelected()) {
        favourite->SetBkColor(currentColour);
        favourite->SetAttribute(QStringLiteral("selectedbkcolor"), ColourAttribute(currentColour));
        favourite->SetUserData(QStringLiteral("1"));
        favourite->SetBorderSize(0);
        SaveFavouriteColours();
    }
    if (dui::CControlUI* swatch = m_pm.FindControl(kSwatch)) {
        swatch->SetBkColor(currentColour);
    }
    SetSevenColour(false);
}

void CColorSelectWnd::Initialise() {
    file.Load();
    SetColour(currentColour);
    SetSevenColour(sevenColour);
    LoadPresetColours();
    LoadFavouriteColours();
}

void CColorSelectWnd::LoadPresetColours() {
    // The swatches keep the layout's colours; only the last choice comes from the file.
    if (const auto selected = file.SelectedPreset()) {
        selectedPreset = *selected;
    }
}

void CColorSelectWnd::SavePresetColours() {
    ColourOptionFile::Slots swatches = file.Presets();
    for (size_t i = 0; i < ColourOptionFile::kSlots; ++i) {
        if (dui::CControlUI* option = Slot(kPresetPrefix, static_cast<int>(i))) {
            swatches[i].colour = option->GetBkColor();
        }
    }
    file.SavePresets(swatches, selectedPreset);
}

void CColorSelectWnd::LoadFavouriteColours() {
    const ColourOptionFile::Slots& swatches = file.Favourites();
    for (size_t i = 0; i < ColourOptionFile::kSlots; ++i) {
        dui::CControlUI* option = Slot(kFavouritePrefix, static_cast<int>(i));
        if (option == nullptr) {
            continue;
        }
        const bool filled = QString::fromStdString(swatches[i].userData)
                                .compare(QStringLiteral("1"), Qt::CaseInsensitive) == 0;
        const uint32_t colour = filled ? swatches[i].colour : kWhite;
        option->SetBkColor(colour);
        option->SetAttribute(QStringLiteral("selectedbkcolor"), ColourAttribute(colour));
        option->SetUserData(QString::fromStdString(swatches[i].userData));
        if (filled) {
            option->SetBorderSize(0);
        }
    }
    if (file.SelectedFavourite()) {
        selectedFavourite = kFavouriteNone;
    }
}

void CColorSelectWnd::SaveFavouriteColours() {
    ColourOptionFile::Slots swatches = file.Favourites();
    for (size_t i = 0; i < ColourOptionFile::kSlots; ++i) {
        if (dui::CControlUI* option = Slot(kFavouritePrefix, static_cast<int>(i))) {
            swatches[i] = {option->GetBkColor(), option->GetUserData().toStdString()};
        }
    }
    file.SaveFavourites(swatches, selectedFavourite);
}

void CColorSelectWnd::ReadEdits() {
    uint32_t colour = 0xFF000000u;
    const int shifts[3] = {16, 8, 0};
    for (int i = 0; i < 3; ++i) {
        dui::CControlUI* edit = m_pm.FindControl(kRgbEdits[i]);
        if (edit == nullptr) {
            continue;
        }
        const ColourComponent component = ColourComponentOf(edit->GetText().toStdString());
        edit->SetText(QString::fromStdString(component.text));
        colour |= uint32_t{component.value} << shifts[i];
    }
    currentColour = colour;
    if (picker != nullptr) {
        picker->SetSelectColor(colour);
    }
    ApplyCurrentColour();
}

void CColorSelectWnd::Notify(dui::TNotifyUI& msg) {
    if (msg.sType == dui::DUI_MSGTYPE_WINDOWINIT) {
        Initialise();
        return;
    }
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (msg.sType == dui::DUI_MSGTYPE_COLORCHANGED && msg.pSender == picker && picker != nullptr) {
        currentColour = picker->GetSelectColor();
        ApplyCurrentColour();
        ShowComponents(currentColour);
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED) {
        auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender);
        if (option == nullptr || !option->IsSelected()) {
            return;
        }
        // The favourite prefix ends with the preset's, so it is tested first.
        if (const int favourite = IndexAfter(name, kFavouritePrefix); favourite >= 0) {
            selectedFavourite = favourite;
            if (option->GetUserData() == QStringLiteral("1")) {
                SaveFavouriteColours();
                if (dui::CControlUI* swatch = m_pm.FindControl(kSwatch)) {
                    swatch->SetBkColor(option->GetBkColor());
                }
                SetSevenColour(false);
                if (picker != nullptr) {
                    picker->SetSelectColor(option->GetBkColor());
                }
                ShowComponents(option->GetBkColor());
            }
            return;
        }
        if (const int preset = IndexAfter(name, kPresetPrefix); preset >= 0) {
            selectedPreset = preset;
            SavePresetColours();
            currentColour = option->GetBkColor();
            if (picker != nullptr) {
                picker->SetSelectColor(currentColour);
            }
            ApplyCurrentColour();
            ShowComponents(currentColour);
        }
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_CHECKCLICK && name == kSevenColour) {
        auto* check = dynamic_cast<dui::COptionUI*>(msg.pSender);
        SetSevenColour(check != nullptr && check->IsSelected());
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS &&
        std::find(std::begin(kRgbEdits), std::end(kRgbEdits), name) != std::end(kRgbEdits)) {
        ReadEdits();
        return;
    }
    WindowImplBase::Notify(msg);
}

void CColorSelectWnd::OnClick(dui::TNotifyUI& msg) {
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (name == QStringLiteral("okbtn")) {
        if (picker == nullptr) {
            Close(kNoPicker);
            return;
        }
        if (dui::CControlUI* swatch = m_pm.FindControl(kSwatch)) {
            currentColour = swatch->GetBkColor();
        }
        Close(kConfirmed);
    } else if (name == QStringLiteral("closebtn") || name == QStringLiteral("laterbtn")) {
        Close(kClosed);
    } else {
        WindowImplBase::OnClick(msg);
    }
}
