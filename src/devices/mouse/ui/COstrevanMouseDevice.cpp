#include "devices/mouse/ui/COstrevanMouseDevice.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "devices/keyboard/KeyboardConsumerLink.h"
#include "devices/keyboard/KeyboardKeyUpload.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "devices/keyboard/ui/KeyboardKeySetPanel.h"
#include "devices/mouse/MouseButtonKeys.h"
#include "devices/mouse/MouseEvents.h"
#include "devices/mouse/MouseProfileSync.h"
#include "dui/CButtonUI.h"
#include "dui/CContainerUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "keys/KeyFunctionName.h"
#include "lighting/ColourOptionFile.h"
#include "lighting/ui/CColorSelectWnd.h"
#include "lighting/ui/CLightControlUI.h"
#include "macros/ShootData.h"
#include "macros/ui/CShootControlUI.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "platform/qt/WindowMessageQueue.h"
#include "profiles/ui/DeviceProfilePanel.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CSelectPanelUI.h"

namespace {

constexpr unsigned kMsgMouseEvent = 1;  // wParam: the event value, lParam: 1 through the receiver

const QString kSettingsLayout = QStringLiteral("mouse_device_seting_layout");
const QString kOptionLayout = QStringLiteral("mouse_option_layout");
const QString kSettingsOption = QStringLiteral("mouse_device_seting_option_");
const QString kDpiLayout = QStringLiteral("DPI_layout_");
const QString kDpiSlider = QStringLiteral("DPI_slider_");
const QString kDpiEdit = QStringLiteral("DPI_edit_");
const QString kDpiEnable = QStringLiteral("DPI_enable_check_");
const QString kDpiSelect = QStringLiteral("DPI_select_check_");
const QString kDpiColour = QStringLiteral("DPI_color_option_");
const QString kReportRate = QStringLiteral("polling_rate_option_");
const QString kDisplaySlider = QStringLiteral("tevro_DPI_slider_");
const QString kDisplayEdit = QStringLiteral("tevro_DPI_edit_");
const QString kPointerSpeed = QStringLiteral("pointer_speed_slider");
const QString kPointerPrecision = QStringLiteral("pointer_precision_check");
const QString kScrollSpeed = QStringLiteral("scroll_speed_slider");
const QString kScrollPage = QStringLiteral("scrolls_page_check");
const QString kDoubleClick = QStringLiteral("double_click_slider");
const QString kKeyInfoList = QStringLiteral("device_setkeyinfo_list");
// The thumb colours that tell the active stage from the others.
const QString kActiveThumb = QStringLiteral("#FFE8344E");
const QString kOtherThumb = QStringLiteral("#FF8A93A3");
constexpr uint32_t kKeyNameColour = 0xFFFFFFFFu;
constexpr int kKeyInfoRowHeight = 25;
constexpr int kKeyNameWidth = 200;
constexpr int kKeyFunctionWidth = 180;
constexpr int kReportRates = 5;
constexpr int kKeysTab = 1;

QString Translate(const char* key) {
    return dui::CResourceManager::GetInstance().GetText(QLatin1String(key));
}

QString ShownFunction(const KeyListEntry& entry) {
    const FunctionLabel label = FunctionName(entry.assignment, {}, KeyFamily::kMouse);
    if (label.kind == FunctionLabel::Kind::kText) {
        return QString::fromStdString(label.text);
    }
    const KeyFunction shown =
        label.kind == FunctionLabel::Kind::kUnchanged ? entry.defaultAssignment : entry.assignment;
    const FunctionLabel fallback = FunctionName(shown, {}, KeyFamily::kMouse);
    QStringList parts;
    for (const std::string_view key : fallback.keys) {
        parts << dui::CResourceManager::GetInstance().GetText(
            QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    }
    return parts.join(QLatin1Char('+'));
}

}  // namespace

// Runs on the event threads: only posts to the UI thread.
class COstrevanMouseDevice::EventPoster {
public:
    explicit EventPoster(WindowMessageQueue& queue) : m_queue(queue) {}
    void Post(uint16_t value, bool viaReceiver) {
        m_queue.PostMessage(kMsgMouseEvent, value, viaReceiver ? 1 : 0);
    }

private:
    WindowMessageQueue& m_queue;
};

COstrevanMouseDevice::COstrevanMouseDevice()
    : COstrevanPeripheralDevice(LightDeviceKind::kMouse, kFamilyMouse),
      queue(std::make_unique<WindowMessageQueue>(
          [this](unsigned message, WPARAM wParam, LPARAM lParam) {
              return OnQueuedMessage(message, wParam, lParam);
          })),
      keySetPanel(std::make_unique<KeyboardKeySetPanel>(*this)),
      shootPanel(std::make_unique<CShootControlUI>(*this)),
      poster(std::make_unique<EventPoster>(*queue)) {
    deviceKind = kKindMouse;
    controller = std::make_unique<MouseController>(channel, effectCodes);
    cableEvents = std::make_unique<KeyboardConsumerLink>(
        nullptr, [this](uint16_t value) { poster->Post(value, false); });
    receiverEvents = std::make_unique<KeyboardConsumerLink>(
        nullptr, [this](uint16_t value) { poster->Post(value, true); });
}

COstrevanMouseDevice::~COstrevanMouseDevice() {
    // The event threads post into the queue: they end before it goes.
    cableEvents->Close();
    receiverEvents->Close();
    queue->Shutdown();
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

void COstrevanMouseDevice::InitDevicePage() {
    std::fill(keyControls.begin(), keyControls.end(), nullptr);
    std::fill(lightControls.begin(), lightControls.end(), nullptr);
    if (m_pManager != nullptr) {
        m_pManager->AddNotifier(this);
    }
    ScopeOptionGroups();
    BindProfilePanel();
    if (pageXml.empty()) {
        SetKeyCount(0);
        SetLightCount(0);
        return;
    }
    for (CSelectPanelUI* panel : dui::DescendantsOf<CSelectPanelUI>(*this)) {
        if (CDeviceKeyButtonUI* logo = BindPicture(*panel)) {
            logoLight = logo;
        }
    }
    if (keyPanel == nullptr) {
        return;
    }
    lightingPanel->SetEffects(effectNames, effectVisible);
    keySetPanel->Fill([this](size_t row) {
        if (const auto function = keySetPanel->Capture(row)) {
            ApplyEditedKey(*function);
        }
    });
    TakeScreenSize();
    if (FindControl(QStringLiteral("ShootControlItem")) != nullptr) {
        SetShootDialogs({});
        shootPanel->SetUserFolder(UserFolder());
        shootPanel->SetDefaultFolder(DefaultFolder());
        shootPanel->InitShootControls();
        shootPanel->SelectGun(0);
        shootPanel->SelectBullet(0);
    }
    SelectSettingsTab(0);
}

void COstrevanMouseDevice::TakeScreenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        controller->SetScreenSize(static_cast<uint16_t>(size.width()),
                                  static_cast<uint16_t>(size.height()));
    }
}

void COstrevanMouseDevice::SelectSettingsTab(int n) {
    auto* tabs = dynamic_cast<dui::CTabLayoutUI*>(FindControl(kSettingsLayout));
    const int page = tabs != nullptr && n >= 0 && n < tabs->GetCount() ? n : 0;
    if (tabs != nullptr) {
        tabs->SelectItem(page, false);
    }
    if (auto* options = dynamic_cast<dui::CContainerUI*>(FindControl(kOptionLayout))) {
        const QString selected = kSettingsOption + QString::number(page);
        for (auto* option : dui::DescendantsOf<dui::COptionUI>(*options)) {
            option->Selected(option->GetName() == selected, false);
        }
    }
    // The lighting controls need the page's whole width; the other pages show the picture.
    if (dui::CControlUI* picture = FindControl(QStringLiteral("mouse_picture_column"))) {
        picture->SetVisible(page != 0);
    }
    SetFunctionPage(page == 0 ? 1 : page + 1);
    if (page != kKeysTab) {
        SelectEditedKey(-1);
        keySetPanel->Hide();
    }
}

int COstrevanMouseDevice::SettingsTab() const {
    auto* tabs = dynamic_cast<dui::CTabLayoutUI*>(
        const_cast<COstrevanMouseDevice*>(this)->FindControl(kSettingsLayout));
    return tabs != nullptr ? tabs->GetCurSel() : -1;
}

void COstrevanMouseDevice::SetDpiRanges() {
    const MouseDpiRange& range = controller->DpiRange();
    for (int i = 0; i < static_cast<int>(MouseController::kStageCount); ++i) {
        if (auto* slider =
                dynamic_cast<dui::CSliderUI*>(FindControl(kDpiSlider + QString::number(i)))) {
            slider->SetMinValue(0);
            slider->SetMaxValue(range.sliderMax);
        }
    }
}

void COstrevanMouseDevice::OnConnected() {
    controller->FirstRead();
    SetDpiRanges();
    LoadProfile();
    const int read = controller->ReadConfig();
    if (!StoreMouseReadInProfile(read, *controller, profile)) {
        DebugLog::Write("the mouse's profile could not be saved");
    }
    ApplyLightingProfile();
    RefreshPage();
}

void COstrevanMouseDevice::OnReconnected() {
    const int read = controller->ReadConfig();
    StoreMouseReadInProfile(read, *controller, profile);
    ApplyLightingProfile();
    RefreshPage();
}

int COstrevanMouseDevice::IsLinked() {
    if (!channel.IsOpen()) {
        return 0;
    }
    return !channel.IsWireless() || channel.QueryLink() ? 1 : 0;
}

void COstrevanMouseDevice::SetProfilePaths() {
    SetPathsOf(profile);
}

std::string COstrevanMouseDevice::GetProfilePath() const {
    return profile.GetProfilePath().string();
}

void COstrevanMouseDevice::SaveProfile() {
    profile.Save();
}

int COstrevanMouseDevice::LoadProfile() {
    if (profileName.empty()) {
        TakeCurrentListProfile();
    }
    SetProfilePaths();
    profile.LoadSection(ProfileFile());
    LoadMouseProfile(profile, *controller);
    return 1;
}

void COstrevanMouseDevice::RestoreDefaultProfile() {
    const Json::Value defaults = JsonFile::ReadJson(DefaultProfileFile());
    if (!JsonAccess::Element(JsonAccess::Member(defaults, "Device"), 0).isObject()) {
        return;
    }
    SetProfilePaths();
    profile.LoadSection(DefaultProfileFile());
    SaveProfile();
    LoadMouseProfile(profile, *controller);
    ApplyLightingProfile();
    RefreshPage();
}

void COstrevanMouseDevice::ApplyCurrentProfile() {
    LoadProfile();
    ApplyLightingProfile();
    RefreshPage();
    if (channel.IsOpen()) {
        controller->WriteConfig();
    }
}

int COstrevanMouseDevice::ApplyLightingProfile() {
    COstrevanUSBDevice::SetLightingMode(FromLightInfo(profile.GetLightInfo(), Lighting()));
    return 1;
}

void COstrevanMouseDevice::RefreshPage() {
    showing = true;
    lightingPanel->Show(Lighting());
    ShowStages();
    ShowReportRate();
    ShowSystemSettings();
    RebuildKeyInfoList();
    showing = false;
}

void COstrevanMouseDevice::ShowStage(int stage, int slider) {
    const QString index = QString::number(stage);
    const bool active = stage == controller->ActiveStage();
    if (auto* control = dynamic_cast<dui::CSliderUI*>(FindControl(kDpiSlider + index))) {
        control->SetValue(slider);
        control->SetAttribute(QStringLiteral("thumbcolor"), active ? kActiveThumb : kOtherThumb);
        control->Invalidate();
    }
    const auto& stages = controller->Stages();
    const bool enabled = static_cast<size_t>(stage) < stages.size() &&
                         stages[static_cast<size_t>(stage)].active != 0;
    if (auto* check = dynamic_cast<dui::COptionUI*>(FindControl(kDpiEnable + index))) {
        check->Selected(enabled || active, false);
        // Neither the active stage nor the last one on can be turned off.
        size_t on = 0;
        for (const DpiStage& s : stages) {
            on += s.active != 0 ? 1 : 0;
        }
        check->SetEnabled(!active && !(enabled && on <= 1));
    }
    if (auto* select = dynamic_cast<dui::COptionUI*>(FindControl(kDpiSelect + index))) {
        select->Selected(active, false);
        select->SetEnabled(enabled);
    }
    if (dui::CControlUI* layout = FindControl(kDpiLayout + index)) {
        layout->SetEnabled(enabled);
    }
    if (dui::CControlUI* edit = FindControl(kDpiEdit + index)) {
        edit->SetText(QString::number(SliderToResolution(controller->DpiRange(), slider)));
    }
}

void COstrevanMouseDevice::ShowStages() {
    const auto& stages = controller->Stages();
    for (size_t i = 0; i < MouseController::kStageCount; ++i) {
        const DpiStage stage = i < stages.size() ? stages[i] : DpiStage{};
        ShowStage(static_cast<int>(i), stage.dpiX);
        if (dui::CControlUI* swatch = FindControl(kDpiColour + QString::number(i))) {
            swatch->SetBkColor(0xFF000000u | (uint32_t{stage.red} << 16) |
                               (uint32_t{stage.green} << 8) | stage.blue);
        }
    }
}

void COstrevanMouseDevice::ShowReportRate() {
    const int rate = controller->ReportRate();
    for (int n = 0; n < kReportRates; ++n) {
        if (auto* option =
                dynamic_cast<dui::COptionUI*>(FindControl(kReportRate + QString::number(n)))) {
            option->Selected(n == rate, false);
        }
    }
}

void COstrevanMouseDevice::ShowSystemSettings() {
    // The tab shows what the profile holds, so a later change keeps the other settings.
    const MouseSystemStages system = profile.GetSystemStages();
    const std::pair<const QString&, int> sliders[] = {{kPointerSpeed, system.MouseSpeed},
                                                      {kScrollSpeed, system.WheelScorlllinse},
                                                      {kDoubleClick, system.DoubleClickTime}};
    for (const auto& [name, value] : sliders) {
        if (auto* slider = dynamic_cast<dui::CSliderUI*>(FindControl(name))) {
            slider->SetValue(value);
        }
    }
    if (auto* check = dynamic_cast<dui::COptionUI*>(FindControl(kPointerPrecision))) {
        check->Selected(system.PointerPrecision != 0, false);
    }
    if (auto* check = dynamic_cast<dui::COptionUI*>(FindControl(kScrollPage))) {
        check->Selected(system.ScorllPage != 0, false);
    }
}

void COstrevanMouseDevice::RebuildKeyInfoList() {
    const std::vector<KeyListEntry> keys = profile.GetKeyList();
    auto* list = dynamic_cast<dui::CListUI*>(FindControl(kKeyInfoList));
    const auto& buttons = MouseButtonMap::Buttons();
    for (size_t button = 0; button < buttons.size(); ++button) {
        const auto entry = std::find_if(keys.begin(), keys.end(), [button](const KeyListEntry& e) {
            return e.keyIndex == static_cast<int>(button);
        });
        const QString name = Translate(buttons[button].name);
        const QString function = entry != keys.end() ? ShownFunction(*entry) : QString();
        if (auto* picture = KeyControl(static_cast<int>(button))) {
            picture->SetToolTip(name + QLatin1Char('\n') + function);
        }
        if (list == nullptr) {
            continue;
        }
        while (list->GetCount() <= static_cast<int>(button)) {
            auto* row = new dui::CListContainerElementUI();
            row->SetFixedHeight(kKeyInfoRowHeight);
            auto* nameLabel = new dui::CLabelUI();
            nameLabel->SetFixedWidth(kKeyNameWidth);
            nameLabel->SetTextColor(kKeyNameColour);
            auto* functionLabel = new dui::CLabelUI();
            functionLabel->SetFixedWidth(kKeyFunctionWidth);
            row->Add(nameLabel);
            row->Add(functionLabel);
            list->Add(row);
        }
        auto* row = dynamic_cast<dui::CContainerUI*>(list->GetItemAt(static_cast<int>(button)));
        if (row != nullptr && row->GetCount() == 2) {
            row->GetItemAt(0)->SetText(name);
            row->GetItemAt(1)->SetText(function);
        }
    }
    if (logoLight != nullptr) {
        const int effect = Lighting().mode;
        const QString effectName =
            effect >= 0 && static_cast<size_t>(effect) < effectNames.size()
                ? dui::CResourceManager::GetInstance().GetText(
                      QString::fromStdString(effectNames[static_cast<size_t>(effect)]))
                : QString();
        logoLight->SetToolTip(QStringLiteral("Logo\n") + Translate("Light_Set") +
                              QLatin1Char('\n') + Translate("Overall_Light_Set") + effectName);
    }
}

void COstrevanMouseDevice::RebuildKeyNames() {
    showing = true;
    RebuildKeyInfoList();
    showing = false;
}

int COstrevanMouseDevice::StoreAndWrite() {
    if (!StoreMouseStagesInProfile(*controller, profile)) {
        DebugLog::Write("the mouse's profile could not be saved");
    }
    return controller->WriteConfig();
}

void COstrevanMouseDevice::ResendLighting() {
    if (channel.IsOpen()) {
        controller->WriteConfig();
    }
}

void COstrevanMouseDevice::Notify(dui::TNotifyUI& msg) {
    if (showing || msg.pSender == nullptr || !OwnsControl(msg.pSender)) {
        return;
    }
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED && name.startsWith(kSettingsOption)) {
        if (auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender); option->IsSelected()) {
            SelectSettingsTab(IndexAfterPrefix(name, kSettingsOption));
        }
        return;
    }
    if (profilePanel->Notify(msg) || shootPanel->Notify(msg) || OnKeyPageNotify(msg) ||
        OnDpiNotify(msg) || OnSystemNotify(msg) || OnDisplayPairNotify(msg) ||
        OnPictureSelection(msg)) {
        return;
    }
    OnLightingNotify(msg);
}

void COstrevanMouseDevice::ChangeLighting(const LightingState& state) {
    // A change of its own lighting takes the device out of same mode.
    channel.SetSyncFlag(false);
    COstrevanUSBDevice::SetLightingMode(state);
    const LightInfo info = ToLightInfo(state, profile.GetLightInfo());
    profile.SetLightInfo(info);
    profile.Save();
    controller->SetLight(info);
    controller->WriteConfig();
    showing = true;
    RebuildKeyInfoList();
    showing = false;
}

bool COstrevanMouseDevice::OnDpiNotify(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    const bool selectChanged = msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED;
    if (selectChanged && name.startsWith(kDpiEnable)) {
        const int stage = IndexAfterPrefix(name, kDpiEnable);
        const auto* check = dynamic_cast<dui::COptionUI*>(msg.pSender);
        if (stage >= 0 &&
            controller->SetStageEnabled(static_cast<size_t>(stage), check->IsSelected())) {
            StoreAndWrite();
        }
    } else if (selectChanged && name.startsWith(kDpiSelect)) {
        const int stage = IndexAfterPrefix(name, kDpiSelect);
        const auto* check = dynamic_cast<dui::COptionUI*>(msg.pSender);
        if (stage >= 0 && check->IsSelected() &&
            controller->SelectActiveStage(static_cast<size_t>(stage))) {
            StoreAndWrite();
        }
    } else if (name.startsWith(kDpiSlider) && (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED ||
                                               msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED)) {
        const int stage = IndexAfterPrefix(name, kDpiSlider);
        const int value = dynamic_cast<dui::CSliderUI*>(msg.pSender)->GetValue();
        if (stage < 0) {
            return true;
        }
        if (msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED) {
            showing = true;
            ShowStage(stage, value);
            showing = false;
            return true;
        }
        controller->SetStageSlider(static_cast<size_t>(stage), value);
        StoreAndWrite();
    } else if (name.startsWith(kDpiEdit) && msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
        const int stage = IndexAfterPrefix(name, kDpiEdit);
        if (stage < 0) {
            return true;
        }
        const int slider =
            ResolutionToSlider(controller->DpiRange(), msg.pSender->GetText().toStdString());
        controller->SetStageSlider(static_cast<size_t>(stage), slider);
        StoreAndWrite();
    } else if (name.startsWith(kDpiColour) && msg.sType == dui::DUI_MSGTYPE_CLICK) {
        OpenStagePalette(IndexAfterPrefix(name, kDpiColour));
        return true;
    } else if (selectChanged && name.startsWith(kReportRate)) {
        const int rate = IndexAfterPrefix(name, kReportRate);
        if (dynamic_cast<dui::COptionUI*>(msg.pSender)->IsSelected() && rate >= 0) {
            controller->SelectReportRate(rate);
            StoreAndWrite();
        }
    } else {
        return false;
    }
    showing = true;
    ShowStages();
    ShowReportRate();
    showing = false;
    return true;
}

void COstrevanMouseDevice::OpenStagePalette(int stage) {
    if (paletteOpen || stage < 0 || stage >= static_cast<int>(MouseController::kStageCount)) {
        return;
    }
    paletteOpen = true;
    std::vector<DpiStage> stages = controller->Stages();
    if (stages.size() <= static_cast<size_t>(stage)) {
        stages.resize(static_cast<size_t>(stage) + 1);
    }
    DpiStage& target = stages[static_cast<size_t>(stage)];
    const std::filesystem::path name = ColourOptionFile::kFileName;
    CColorSelectWnd palette(DataFolders::ProductDataFolder() / name, DefaultFolder() / name);
    if (palette.Create(window(), QStringLiteral("PalletDialog"))) {
        palette.SetWindowDpi(m_pManager != nullptr ? m_pManager->GetDPI() : 96);
        palette.SetColour(0xFF000000u | (uint32_t{target.red} << 16) |
                          (uint32_t{target.green} << 8) | target.blue);
        palette.EnableSevenColour(false);
        palette.CenterWindow();
        if (palette.ShowModal() == CColorSelectWnd::kConfirmed) {
            const uint32_t colour = palette.GetColour();
            target.red = static_cast<uint8_t>(colour >> 16);
            target.green = static_cast<uint8_t>(colour >> 8);
            target.blue = static_cast<uint8_t>(colour);
            controller->SetStages(stages);
            StoreAndWrite();
            showing = true;
            ShowStages();
            showing = false;
        }
    } else {
        DebugLog::Write("palette: " + palette.GetLastError().toStdString());
    }
    paletteOpen = false;
}

bool COstrevanMouseDevice::OnSystemNotify(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    MouseSystemStages system = profile.GetSystemStages();
    const auto sliderValue = [](dui::CControlUI* control) {
        auto* slider = dynamic_cast<dui::CSliderUI*>(control);
        return static_cast<uint16_t>(slider != nullptr ? std::max(slider->GetValue(), 0) : 0);
    };
    const bool valueChanged = msg.sType == dui::DUI_MSGTYPE_VALUECHANGED;
    const bool selectChanged = msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED;
    if (valueChanged && name == kPointerSpeed) {
        system.MouseSpeed = sliderValue(msg.pSender);
    } else if (selectChanged && name == kPointerPrecision) {
        system.PointerPrecision = dynamic_cast<dui::COptionUI*>(msg.pSender)->IsSelected() ? 1 : 0;
    } else if (valueChanged && name == kScrollSpeed) {
        if (auto* check = dynamic_cast<dui::COptionUI*>(FindControl(kScrollPage))) {
            check->Selected(false, false);
        }
        system.ScorllPage = 0;
        system.WheelScorlllinse = sliderValue(msg.pSender);
    } else if (selectChanged && name == kScrollPage) {
        system.ScorllPage = dynamic_cast<dui::COptionUI*>(msg.pSender)->IsSelected() ? 1 : 0;
        system.WheelScorlllinse = sliderValue(FindControl(kScrollSpeed));
    } else if (valueChanged && name == kDoubleClick) {
        system.DoubleClickTime = sliderValue(msg.pSender);
    } else {
        return false;
    }
    // Only the profile keeps these: the mouse has no place for them and the desktop's own
    // settings stay as they are.
    profile.SetSystemStages(system);
    if (!profile.Save()) {
        DebugLog::Write("the mouse's profile could not be saved");
    }
    return true;
}

bool COstrevanMouseDevice::OnDisplayPairNotify(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    if (name.startsWith(kDisplaySlider) && (msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED ||
                                            msg.sType == dui::DUI_MSGTYPE_VALUECHANGED)) {
        const QString index = name.mid(kDisplaySlider.size());
        if (dui::CControlUI* edit = FindControl(kDisplayEdit + index)) {
            edit->SetText(QString::number(dynamic_cast<dui::CSliderUI*>(msg.pSender)->GetValue()));
        }
        return true;
    }
    if (name.startsWith(kDisplayEdit) && msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
        const int typed = msg.pSender->GetText().trimmed().toInt();
        const int value = std::clamp(typed, kDisplayDpiMin, kDisplayDpiMax);
        msg.pSender->SetText(QString::number(value));
        const QString index = name.mid(kDisplayEdit.size());
        if (auto* slider = dynamic_cast<dui::CSliderUI*>(FindControl(kDisplaySlider + index))) {
            slider->SetValue(value);
        }
        return true;
    }
    return false;
}

bool COstrevanMouseDevice::OnPictureSelection(const dui::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICKSELECTEND || msg.pSender != keyPanel) {
        return false;
    }
    static const QString kLightPrefix = QStringLiteral("light_");
    std::vector<bool> selected(static_cast<size_t>(std::max(lightCount, 0)), false);
    for (auto* button : dui::DescendantsOf<CDeviceKeyButtonUI>(*keyPanel)) {
        if (!button->IsPanelSelected() || !button->IsVisible()) {
            continue;
        }
        int light = IndexAfterPrefix(button->GetName(), kLightPrefix);
        if (light < 0) {
            light = IndexAfterPrefix(button->GetUserData(), kLightPrefix);
        }
        if (light >= 0 && light < lightCount) {
            selected[static_cast<size_t>(light)] = true;
        }
        button->SetPanelSelected(false);
    }
    // Only a selection of the whole mouse reloads it; a part of it changes nothing.
    if (selected.empty() ||
        !std::all_of(selected.begin(), selected.end(), [](bool b) { return b; })) {
        return true;
    }
    if (JsonFile::ReadJson(ProfileFile()).isNull()) {
        return true;
    }
    LoadProfile();
    ApplyLightingProfile();
    RefreshPage();
    controller->WriteConfig();
    return true;
}

void COstrevanMouseDevice::StartSyncThread(int linkType) {
    if (linkType == kLinkReceiver) {
        receiverEvents->Attach(notifyChannel.Receiver());
    } else {
        cableEvents->Attach(notifyChannel.Wired());
    }
}

void COstrevanMouseDevice::StopSyncThread(int linkType) {
    (linkType == kLinkReceiver ? receiverEvents : cableEvents)->Close();
}

LRESULT COstrevanMouseDevice::OnQueuedMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message != kMsgMouseEvent || !channel.IsOpen()) {
        return 0;
    }
    const MouseEvent event = DecodeMouseEvent(static_cast<uint16_t>(wParam), lParam != 0);
    switch (event.kind) {
        case MouseEventKind::ReadSettingsAgain:
            DebugLog::Write("接收到自动添加设备的同步信息要求");
            if (dui::CControlUI* item = SelectorItem(); item != nullptr && item->GetManager()) {
                item->GetManager()->SetTimer(item, kTimerReconnect, kReconnectDelayMs);
            }
            break;
        case MouseEventKind::ActiveSlot:
        case MouseEventKind::ActiveSlotAndStage:
            controller->ApplyEvent(event);
            RefreshPage();
            break;
        default:
            break;
    }
    return 0;
}

void COstrevanMouseDevice::ShowMessage(const char* key) {
    const QString text = Translate(key);
    if (messageSink) {
        messageSink(text);
    } else {
        DebugLog::Write(text.toStdString());
    }
}

void COstrevanMouseDevice::SelectEditedKey(int key) {
    for (auto* button : dui::DescendantsOf<CDeviceKeyButtonUI>(*this)) {
        button->SetPanelSelected(false);
    }
    COstrevanUSBDevice::SelectEditedKey(key);
    if (key < 0) {
        return;
    }
    for (const KeyListEntry& entry : profile.GetKeyList()) {
        if (entry.keyIndex == key) {
            keySetPanel->ShowKey(key, entry.assignment, entry.defaultAssignment);
            keySetPanel->EnableButtons(false);
        }
    }
    if (auto* button = dynamic_cast<CDeviceKeyButtonUI*>(KeyControl(key))) {
        button->SetPanelSelected(true);
        button->Invalidate();
    }
}

bool COstrevanMouseDevice::OnKeyPageNotify(const dui::TNotifyUI& msg) {
    static const QString kKeyPrefix = QStringLiteral("key_");
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_CLICK &&
        msg.pSender->GetClass() == QStringLiteral("DeviceKeyButton")) {
        const int key = IndexAfterPrefix(name, kKeyPrefix);
        if (key < 0 || key >= keyCount) {
            return false;
        }
        // A button of the picture opens its assignment on the keys page.
        if (SettingsTab() != kKeysTab) {
            SelectSettingsTab(kKeysTab);
        }
        SelectEditedKey(key);
        return true;
    }
    if (keySetPanel->EditedKey() < 0) {
        return false;
    }
    if (KeyboardKeySetPanel::IsApplyTrigger(msg)) {
        ApplyEditedKey(keySetPanel->Encode());
        return true;
    }
    if (msg.sType != dui::DUI_MSGTYPE_CLICK) {
        return false;
    }
    if (name == QLatin1String("key_butt_keydefalut")) {
        keySetPanel->ShowFunction(keySetPanel->Default());
        ApplyEditedKey(keySetPanel->Default());
    } else if (name == QLatin1String("key_butt_keycancel")) {
        const KeyFunction before = keySetPanel->Unchanged();
        keySetPanel->ShowFunction(before);
        ApplyEditedKey(before);
        keySetPanel->EnableButtons(false);
        return true;
    } else if (name != QLatin1String("key_butt_prosave")) {
        return false;
    }
    if (SendButtons()) {
        keySetPanel->MarkSent();
        keySetPanel->EnableButtons(false);
    }
    return true;
}

void COstrevanMouseDevice::ApplyEditedKey(KeyFunction function) {
    const int key = keySetPanel->EditedKey();
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    if (key < 0) {
        return;
    }
    switch (SetMouseButton(keys, static_cast<size_t>(key), function)) {
        case MouseButtonChange::kLastPrimaryClick:
            ShowMessage("message_text_6");
            // The panel goes back to what the button still does.
            for (const KeyListEntry& entry : keys) {
                if (entry.keyIndex == key) {
                    keySetPanel->ShowFunction(entry.assignment);
                }
            }
            return;
        case MouseButtonChange::kUnknownButton:
            return;
        case MouseButtonChange::kDone:
            break;
    }
    profile.SetKeyList(keys);
    keySetPanel->EnableButtons(true);
    showing = true;
    RebuildKeyInfoList();
    showing = false;
}

bool COstrevanMouseDevice::SendButtons() {
    if (!profile.Save()) {
        DebugLog::Write("the mouse's profile could not be saved");
    }
    const size_t macros = ReadMacroCount(MacroLibraryFile());
    return controller->UploadButtons(profile.GetKeyList(), macros).result == kCommandSuccess;
}

void COstrevanMouseDevice::SetShootDialogs(const ShootControlHost& dialogs) {
    ShootControlHost host = dialogs;
    host.message = [this](const QString& text) {
        if (messageSink) {
            messageSink(text);
        } else {
            DebugLog::Write(text.toStdString());
        }
    };
    host.upload = [this] { UploadShootData(); };
    shootPanel->SetHost(std::move(host));
}

int COstrevanMouseDevice::UploadShootData() {
    std::array<Json::Value, Shoot::kGunCount> guns;
    for (int gun = 0; gun < Shoot::kGunCount; ++gun) {
        guns[static_cast<size_t>(gun)] = JsonFile::ReadJson(Shoot::GunFile(UserFolder(), gun));
    }
    const auto table = Shoot::BuildShootTable(guns);
    if (!table) {
        ShowMessage("shoot_table_too_large_text");
        return kCommandRefused;
    }
    const int result = controller->UploadShootTable(*table);
    if (result != kCommandSuccess) {
        ShowMessage("shoot_send_failed_text");
    }
    return result;
}
