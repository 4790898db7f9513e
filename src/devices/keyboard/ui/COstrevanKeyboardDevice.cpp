#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"

#include <pthread.h>

#include <chrono>
#include <utility>

#include "devices/keyboard/KeyboardKeyUpload.h"
#include "devices/keyboard/KeyboardMacroUpload.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "devices/keyboard/ui/KeyboardKeySetPanel.h"
#include "dui/CButtonUI.h"
#include "dui/CContainerUI.h"
#include "dui/CEditUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "keys/KeyFunctionName.h"
#include "keys/KeyTables.h"
#include "lighting/LightingModes.h"
#include "lighting/ui/CAudioLightingPanel.h"
#include "lighting/ui/CColorSelectWnd.h"
#include "lighting/ui/CLightControlUI.h"
#include "macros/ui/CMacroControlUI.h"
#include "macros/ui/SingleKeyCapture.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "platform/qt/WindowMessageQueue.h"
#include "profiles/ProfileListStore.h"
#include "profiles/ui/DeviceProfilePanel.h"
#include "protocol/IPowerIndicator.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CSelectPanelUI.h"

namespace {

// Messages of the object's own queue.
constexpr unsigned kMsgKeyboardEvent = 1;
constexpr unsigned kMsgPowerStatus = 2;

constexpr LightValue kBlack{};
// The channel closed, or the synchronised lighting drives the keyboard: nothing to compute.
constexpr std::chrono::milliseconds kIdleWait{100};
// The keyboard runs its own effect and nothing shows the picture: the frame clock wakes the
// thread when frames are wanted again, so this only bounds a missed wake.
constexpr std::chrono::seconds kUnwatchedWait{1};
constexpr std::chrono::nanoseconds kPassesApart{2 * kTickStepNanoseconds};
const QString kKeyPanelName = QStringLiteral("keyboard_device_key_light");
const QString kKeyPictureRow = QStringLiteral("keyboard_picture_layout");
constexpr int kMacroPage = 3;
const QString kPollingRateOption = QStringLiteral("polling_rate_option_");
const QString kRepeatRateSlider = QStringLiteral("repeat_rate_slider");
const QString kRepeatDelayOption = QStringLiteral("repeat_delay_check_");
constexpr int kMaxRepeatRate = 31;
constexpr int kRepeatDelayOptions = 4;
constexpr int kPollingRateOptions = 4;

int ConsumerLinkOf(int linkType) {
    return linkType == kLinkReceiver ? KeyboardController::kReceiverLink
                                     : KeyboardController::kCableLink;
}

AudioLightingSettings FromAudioLightInfo(const AudioLightInfo& info) {
    AudioLightingSettings settings;
    settings.style = info.AudioMode;
    settings.backgroundRed = info.BkColorR;
    settings.backgroundGreen = info.BkColorG;
    settings.backgroundBlue = info.BkColorB;
    settings.barRed = info.FgColorR;
    settings.barGreen = info.FgColorG;
    settings.barBlue = info.FgColorB;
    settings.barMultiColour = info.SevenColorFlags;
    return settings;
}

std::vector<LightEffectStep> ToSteps(const std::vector<LEDEffect>& effects) {
    std::vector<LightEffectStep> steps;
    steps.reserve(effects.size());
    for (const LEDEffect& e : effects) {
        steps.push_back({e.LEDREGMode, e.LEDBrightness, e.LEDSpeed, e.LEDDirection, e.LEDMultiColor,
                         e.red, e.green, e.blue, e.Time});
    }
    return steps;
}

std::vector<LightRecord> ToRecords(const std::vector<LightListEntry>& entries) {
    std::vector<LightRecord> records;
    records.reserve(entries.size());
    for (const LightListEntry& e : entries) {
        records.push_back({e.LEDREGMode, e.LEDBrightness, e.LEDSpeed, e.LEDMultiColor, e.red,
                           e.green, e.blue, e.present != 0});
    }
    return records;
}

// The battery query runs on the selector item's worker: the status block, packed into wParam,
// reaches the power control and the window from the device's own queue on the UI thread.
static_assert(KeyboardLayout::kStatusSize <= sizeof(WPARAM));

class PowerSink : public IKeyboardPowerSink {
public:
    explicit PowerSink(WindowMessageQueue& queue) : m_queue(queue) {}
    void OnPowerStatus(const KeyboardStatusBlock& status) override {
        WPARAM packed = 0;
        for (size_t i = 0; i < status.size(); ++i) {
            packed |= static_cast<WPARAM>(status[i]) << (8 * i);
        }
        m_queue.PostMessage(kMsgPowerStatus, packed, 0);
    }

private:
    WindowMessageQueue& m_queue;
};

KeyboardStatusBlock UnpackStatus(WPARAM packed) {
    KeyboardStatusBlock status{};
    for (size_t i = 0; i < status.size(); ++i) {
        status[i] = static_cast<uint8_t>(packed >> (8 * i));
    }
    return status;
}

}  // namespace

// Runs on the synchronisation threads: only posts to the UI thread.
class COstrevanKeyboardDevice::EventPoster : public IKeyboardEventSink {
public:
    explicit EventPoster(WindowMessageQueue& queue) : m_queue(queue) {}
    void OnKeyboardEvent(int /*linkType*/, const KeyboardEvent& event) override {
        m_queue.PostMessage(kMsgKeyboardEvent, static_cast<WPARAM>(event.kind), event.value);
    }

private:
    WindowMessageQueue& m_queue;
};

COstrevanKeyboardDevice::COstrevanKeyboardDevice()
    : queue(std::make_unique<WindowMessageQueue>(
          [this](unsigned message, WPARAM wParam, LPARAM lParam) {
              return OnQueuedMessage(message, wParam, lParam);
          })),
      poster(std::make_unique<EventPoster>(*queue)),
      controller(std::make_unique<KeyboardController>(channel, keyboardLighting)),
      lightingPanel(std::make_unique<CLightControlUI>(*this, LightDeviceKind::kKeyboard)),
      audioPanel(std::make_unique<CAudioLightingPanel>(*this)),
      keySetPanel(std::make_unique<KeyboardKeySetPanel>(*this)),
      profilePanel(std::make_unique<DeviceProfilePanel>(*this)) {
    controller->SetEventSink(poster.get());
    lightingPanel->SetDueCallback([this] {
        if (const auto due = lightingPanel->TakeDueWrite(keyboardLighting.Lighting())) {
            ChangeLighting(*due);
        }
    });
}

COstrevanKeyboardDevice::~COstrevanKeyboardDevice() {
    // Every thread that uses this object ends before any of it goes.
    lightThread.Stop();
    controller->CloseConsumerInterface(KeyboardController::kCableLink);
    controller->CloseConsumerInterface(KeyboardController::kReceiverLink);
    controller->Streamer().Stop();
    queue->Shutdown();
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

void COstrevanKeyboardDevice::Notify(dui::TNotifyUI& msg) {
    if (showing || !OwnsControl(msg.pSender)) {
        return;
    }
    OnKeyEditFocus(msg);
    if (profilePanel->Notify(msg) || OnKeyPageNotify(msg) || OnRepeatNotify(msg) ||
        OnPaintNotify(msg) || (macroEditor != nullptr && macroEditor->Notify(msg))) {
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender != nullptr &&
        msg.pSender->GetName() == QStringLiteral("deng_colordp_btn")) {
        OpenPalette();
        return;
    }
    if (const auto action = lightingPanel->CustomButton(msg);
        action != CLightControlUI::CustomAction::None) {
        PaintAllKeys(action == CLightControlUI::CustomAction::AllOn);
        return;
    }
    if (const auto changed = lightingPanel->Apply(msg, keyboardLighting.Lighting())) {
        ChangeLighting(*changed);
        return;
    }
    if (const auto audio = audioPanel->Apply(msg, profile.GetAudioLightInfo())) {
        ChangeAudioLighting(*audio);
    }
}

void COstrevanKeyboardDevice::ChangeAudioLighting(const AudioLightInfo& info) {
    profile.SetAudioLightInfo(info);
    profile.Save();
    SetAudioLighting(FromAudioLightInfo(info));
    showing = true;
    audioPanel->Show(info);
    showing = false;
}

bool COstrevanKeyboardDevice::OnPaintNotify(const dui::TNotifyUI& msg) {
    static const QString kLightPrefix = QStringLiteral("light_");
    if (msg.pSender == nullptr || functionPage != 1 ||
        keyboardLighting.Lighting().mode != KeyboardMode::kCustomColours) {
        return false;
    }
    if (msg.sType == dui::DUI_MSGTYPE_CLICK &&
        msg.pSender->GetClass() == QStringLiteral("DeviceKeyButton")) {
        PaintKey(IndexAfterPrefix(msg.pSender->GetUserData(), kLightPrefix));
        return true;
    }
    if (msg.sType != DUI_MSGTYPE_CLICKSELECTEND || msg.pSender->GetName() != kKeyPanelName) {
        return false;
    }
    // A drag paints every key it covered and writes the page once.
    std::vector<int> covered;
    for (auto* key : dui::DescendantsOf<CDeviceKeyButtonUI>(*msg.pSender)) {
        if (key->IsPanelSelected()) {
            covered.push_back(IndexAfterPrefix(key->GetUserData(), kLightPrefix));
            key->SetPanelSelected(false);
        }
    }
    for (size_t i = 0; i < covered.size(); ++i) {
        controller->PaintCustomKey(covered[i], i + 1 == covered.size());
    }
    PresentFrame();
    return true;
}

void COstrevanKeyboardDevice::OpenPalette() {
    if (paletteOpen) {
        return;
    }
    paletteOpen = true;
    LightingState state = keyboardLighting.Lighting();
    const std::filesystem::path name = ColourOptionFile::kFileName;
    CColorSelectWnd palette(DataFolders::ProductDataFolder() / name, DefaultFolder() / name);
    if (palette.Create(window(), QStringLiteral("PalletDialog"))) {
        palette.SetWindowDpi(m_pManager != nullptr ? m_pManager->GetDPI() : 96);
        palette.SetColour(0xFF000000u | (uint32_t{state.red} << 16) | (uint32_t{state.green} << 8) |
                          state.blue);
        palette.EnableSevenColour(true);
        palette.SetSevenColour(state.multiColour != 0);
        palette.CenterWindow();
        if (palette.ShowModal() == CColorSelectWnd::kConfirmed) {
            const uint32_t colour = palette.GetColour();
            state.red = static_cast<uint8_t>(colour >> 16);
            state.green = static_cast<uint8_t>(colour >> 8);
            state.blue = static_cast<uint8_t>(colour);
            state.multiColour = palette.SevenColour() ? 1 : 0;
            ChangeLighting(state);
            showing = true;
            lightingPanel->Show(keyboardLighting.Lighting());
            showing = false;
        }
    } else {
        DebugLog::Write("palette: " + palette.GetLastError().toStdString());
    }
    paletteOpen = false;
}

bool COstrevanKeyboardDevice::PaintKey(int position) {
    if (!controller->PaintCustomKey(position, true)) {
        return false;
    }
    PresentFrame();
    return true;
}

void COstrevanKeyboardDevice::PaintAllKeys(bool on) {
    const LightingState state = keyboardLighting.Lighting();
    if (state.mode != KeyboardMode::kCustomColours) {
        return;
    }
    const KeyColor colour = on ? KeyColor{state.red, state.green, state.blue, 0} : KeyColor{};
    controller->StoreCustomColours(std::vector<KeyColor>(kKeyboardLightCount, colour));
    PresentFrame();
}

bool COstrevanKeyboardDevice::OnKeyPageNotify(const dui::TNotifyUI& msg) {
    static const QString kKeyPrefix = QStringLiteral("key_");
    if (msg.pSender == nullptr) {
        return false;
    }
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && functionPage == 2 &&
        msg.pSender->GetClass() == QStringLiteral("DeviceKeyButton")) {
        const int key = IndexAfterPrefix(name, kKeyPrefix);
        if (key >= 0 && static_cast<size_t>(key) < kKeyboardEditedKeys &&
            ProfileKey(profile, static_cast<size_t>(key))) {
            SelectEditedKey(key);
        }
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
        if (SendKeyAssignments([this](int result) { ReportMacroResult(result); }).Ok()) {
            keySetPanel->MarkSent();
            keySetPanel->EnableButtons(false);
        }
        return true;
    }
    if (name == QLatin1String("key_butt_keycancel")) {
        // What the key did before this editing: its unsent changes are undone.
        const KeyFunction before = keySetPanel->Unchanged();
        keySetPanel->ShowFunction(before);
        ApplyEditedKey(before);
        keySetPanel->EnableButtons(false);
        return true;
    }
    if (name == QLatin1String("key_butt_prosave")) {
        if (SendKeyAssignments([this](int result) { ReportMacroResult(result); }).Ok()) {
            keySetPanel->MarkSent();
            keySetPanel->EnableButtons(false);
        }
        return true;
    }
    return false;
}

void COstrevanKeyboardDevice::SetProfileServices(ProfilePanelServices services) {
    profilePanel->SetServices(std::move(services));
}

void COstrevanKeyboardDevice::RestoreFactorySettings() {
    RestoreDefaultProfile();
    UploadKeyTable();
    WriteSystemSettings();
}

void COstrevanKeyboardDevice::SelectEditedKey(int key) {
    COstrevanUSBDevice::SelectEditedKey(key);
    for (const KeyListEntry& entry : profile.GetKeyList()) {
        if (entry.keyIndex == key) {
            keySetPanel->ShowKey(key, entry.assignment, entry.defaultAssignment);
            keySetPanel->EnableButtons(false);
        }
    }
    RefreshKeyDisplay();
}

void COstrevanKeyboardDevice::ApplyEditedKey(KeyFunction function) {
    const int key = keySetPanel->EditedKey();
    if (key < 0 || !SetProfileKey(profile, static_cast<size_t>(key), function)) {
        return;
    }
    keySetPanel->EnableButtons(true);
    RefreshKeyDisplay();
}

void COstrevanKeyboardDevice::OnKeyCaptured(size_t row) {
    if (const auto function = keySetPanel->Capture(row)) {
        ApplyEditedKey(*function);
    }
}

void COstrevanKeyboardDevice::RefreshKeyDisplay() {
    const auto translate = [](std::string_view key) {
        return dui::CResourceManager::GetInstance().GetText(
            QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    };
    const auto shown = [&translate](const FunctionLabel& label) {
        if (label.kind == FunctionLabel::Kind::kText) {
            return QString::fromStdString(label.text);
        }
        QStringList parts;
        for (const std::string_view key : label.keys) {
            parts << translate(key);
        }
        return parts.join(QLatin1Char('+'));
    };
    const QString prefix = translate("Key_Set");
    const bool editing = functionPage == 2;
    for (const KeyListEntry& entry : profile.GetKeyList()) {
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(KeyControl(entry.keyIndex));
        if (button == nullptr) {
            continue;
        }
        const FunctionLabel label = FunctionName(entry.assignment, {}, KeyFamily::kKeyboard);
        const FunctionLabel own = FunctionName(entry.defaultAssignment, {}, KeyFamily::kKeyboard);
        if (const auto row = FindKeyRow(entry.defaultAssignment)) {
            button->SetCaption(translate(KeyTableName(*row)));
        }
        if (label.kind != FunctionLabel::Kind::kUnchanged) {
            button->SetToolTip(shown(own) + QLatin1Char('\n') + prefix + shown(label));
        }
        // A reassigned key is marked on every page: what it types is no longer what it shows.
        const bool changed = entry.assignment != entry.defaultAssignment;
        button->SetEditFlag(changed);
        button->SetKeySetImageHidden(!(editing && changed));
        if (editing) {
            // Outside the key page the picture's selection belongs to the lighting.
            button->SetPanelSelected(entry.keyIndex == editedKey);
        }
        button->Invalidate();
    }
}

void COstrevanKeyboardDevice::RebuildKeyNames() {
    RefreshKeyDisplay();
    keySetPanel->Retranslate();
}

void COstrevanKeyboardDevice::ReportMacroResult(int result) {
    QString text;
    if (result == kMacroUploadNoMemory) {
        text = dui::CResourceManager::GetInstance().GetText(QStringLiteral("message_text_7"));
    } else if (result == kMacroUploadTransferFailed) {
        text = dui::CResourceManager::GetInstance().GetText(
            QStringLiteral("macro_upload_failed_text"));
    } else {
        // The translation is a format string for one number: anything else in it is shown as
        // text, never used as a format.
        const QString format =
            dui::CResourceManager::GetInstance().GetText(QStringLiteral("message_text_16"));
        text = format.count(QLatin1Char('%')) == 1 && format.contains(QStringLiteral("%d"))
                   ? QString(format).replace(QStringLiteral("%d"), QString::number(result))
                   : format + QStringLiteral(" (") + QString::number(result) + QLatin1Char(')');
    }
    if (messageSink) {
        messageSink(text);
    } else {
        DebugLog::Write(text.toStdString());
    }
}

bool COstrevanKeyboardDevice::OwnsControl(const dui::CControlUI* control) const {
    for (; control != nullptr; control = control->GetParent()) {
        if (control == this) {
            return true;
        }
    }
    return false;
}

void COstrevanKeyboardDevice::InitDevicePage() {
    std::fill(keyControls.begin(), keyControls.end(), nullptr);
    std::fill(lightControls.begin(), lightControls.end(), nullptr);
    if (m_pManager != nullptr) {
        m_pManager->AddNotifier(this);
    }
    if (pageXml.empty()) {
        SetKeyCount(0);
        SetLightCount(0);
        return;
    }
    dui::CControlUI* panel = FindControl(kKeyPanelName);
    if (panel != nullptr) {
        static const QString kKeyPrefix = QStringLiteral("key_");
        static const QString kLightPrefix = QStringLiteral("light_");
        for (dui::CControlUI* control : dui::DescendantsOf<dui::CControlUI>(*panel)) {
            if (control->GetClass() != QStringLiteral("DeviceKeyButton")) {
                continue;
            }
            const QString name = control->GetName();
            const int key = IndexAfterPrefix(name, kKeyPrefix);
            if (key >= 0 && key < keyCount) {
                keyControls[static_cast<size_t>(key)] = control;
            }
            int light = IndexAfterPrefix(name, kLightPrefix);
            if (light < 0) {
                light = IndexAfterPrefix(control->GetUserData(), kLightPrefix);
            }
            if (light >= 0 && light < lightCount) {
                lightControls[static_cast<size_t>(light)] = control;
                if (auto* indicator = dynamic_cast<ILightIndicator*>(control)) {
                    indicator->SetLightValue(LightValue{0xFF, 0xFF, 0xFF, 0xFF});
                }
            }
        }
        if (keyPanel == nullptr) {
            keyPanel = panel;
        }
    }
    if (FindControl(QStringLiteral("device_profile_combo")) != nullptr) {
        profilePanel->SetDeviceKind(deviceKind);
        profilePanel->SetPaths(UserFolder(), DefaultProfileFile(),
                               DataFolders::ProductDataFolder() / "color_option_info.config");
        profilePanel->SetAudioFiles(DataFolders::ProductDataFolder() / "AudioFile.json",
                                    DefaultFolder() / "AudioFile.json");
        profilePanel->SetDevice(
            {[this](const std::string& identifier) {
                 ApplyProfile(identifier, [this](int result) { ReportMacroResult(result); });
             },
             [this] { RestoreFactorySettings(); }});
        profilePanel->InitProfileList();
        profilePanel->SelectOpTab(1);
        profileName = profilePanel->Store().GetCurrentProfileId();
    }
    keySetPanel->Fill([this](size_t row) { OnKeyCaptured(row); });
    LoadMacroAndLightLists();
    BindMacroEditor();
}

void COstrevanKeyboardDevice::LoadMacroAndLightLists() {
    std::vector<std::string> names = MacroLibrary(UserFolder()).MacroNames();
    if (names != macroNames || keySetPanel->MacroCount() != names.size()) {
        macroNames = std::move(names);
        keySetPanel->FillMacroList(macroNames);
        if (keySetPanel->EditedKey() >= 0) {
            keySetPanel->ShowFunction(keySetPanel->Current());
        }
    }
    controller->LoadModeNumbers(DefaultFolder() / "default_light.json");
    const BuiltInEffectList& modes = controller->ModeNumbers();
    lightStyleNames = modes.Names();
    lightStyleVisible.assign(modes.Visible().begin(), modes.Visible().end());
    // A missing or unreadable library leaves the names as they were.
    if (auto loaded = ::UserEffectNames(profile.LoadLightLibrary(LightLibraryFile()),
                                        static_cast<size_t>(familyType))) {
        userEffectNames = std::move(*loaded);
    }
    // The combo is rebuilt only when what it lists changed.
    if (lightStyleNames != comboEffects.builtIns || lightStyleVisible != comboEffects.visible ||
        userEffectNames != comboEffects.userEffects) {
        comboEffects = {lightStyleNames, lightStyleVisible, userEffectNames};
        const bool wasShowing = std::exchange(showing, true);
        lightingPanel->SetEffects(
            lightStyleNames, std::vector<bool>(lightStyleVisible.begin(), lightStyleVisible.end()),
            userEffectNames);
        showing = wasShowing;
    }
    LoadEffectSteps();
}

LightEffectItems COstrevanKeyboardDevice::EffectItems() const {
    return LightEffectItems(controller->ModeNumbers().Size(), userEffectNames.size(),
                            KeyboardMode::kEffectList);
}

void COstrevanKeyboardDevice::LoadEffectSteps() {
    const EffectItem item = EffectItems().At(profile.GetLightInfo().SelectItem);
    keyboardLighting.SetEffectSteps(ToSteps(profile.LoadLEDEffects(item.userEffect)));
}

void COstrevanKeyboardDevice::ValidateMacroAssignments() {
    LoadMacroAndLightLists();
    if (ResetDanglingMacroKeys(profile, MacroCount())) {
        RefreshPage();
    }
}

int COstrevanKeyboardDevice::ApplyLightingProfile() {
    const LightingState state = FromLightInfo(profile.GetLightInfo(), keyboardLighting.Lighting());
    keyboardLighting.SetAudioLighting(FromAudioLightInfo(profile.GetAudioLightInfo()));
    LoadEffectSteps();
    keyboardLighting.SetLightRecords(ToRecords(profile.GetLightList()));
    if (keyboardLighting.ApplyLighting(state) && state.mode == KeyboardMode::kCustomColours) {
        controller->ReadCustomColours();
    }
    SyncLightingCopy();
    return 1;
}

void COstrevanKeyboardDevice::PresentFrame() {
    if (frameOutputEnabled.load() == 0) {
        return;
    }
    const KeyboardFrame frame = keyboardLighting.CopyFrame();
    const bool lightingShown = functionPage == 1;
    // The picture is painted while it can be seen, with or without the window's focus; the
    // keyboard gets its frame in any case.
    const bool pictureSeen = keyPanel != nullptr && keyPanel->IsShownOnScreen();
    const bool wanted = (pictureSeen && lightingShown) ||
                        KeyboardMode::IsHostDriven(keyboardLighting.Lighting().mode);
    if (const bool wasWanted = liveFrames.exchange(wanted); wanted && !wasWanted) {
        lightThread.Wake();
    }
    const size_t count = pictureSeen ? std::min(frame.size(), lightControls.size()) : 0;
    auto* panel = dynamic_cast<CSelectPanelUI*>(keyPanel);
    const KeyPicture::LightBatch batch(panel != nullptr ? &panel->Picture() : nullptr);
    for (size_t i = 0; i < count; ++i) {
        dui::CControlUI* control = lightControls[i];
        auto* indicator = dynamic_cast<ILightIndicator*>(control);
        if (indicator == nullptr) {
            continue;
        }
        const LightValue value = lightingShown && control->IsVisible() ? frame[i] : kBlack;
        // Repainting an unchanged light would cost a redraw for nothing.
        if (!(indicator->GetLightValue() == value)) {
            indicator->SetLightValue(value);
        }
    }
    controller->PresentFrame();
}

void COstrevanKeyboardDevice::SetLightValue(int position, LightValue value) {
    keyboardLighting.SetLightValue(position, value);
}

LightValue COstrevanKeyboardDevice::GetLightValue(int position) const {
    if (position < 0 || position >= kKeyboardLightCount) {
        return {};
    }
    return keyboardLighting.CopyFrame()[static_cast<size_t>(position)];
}

void COstrevanKeyboardDevice::SetLightingMode(const LightingState& state) {
    keyboardLighting.ApplyLighting(state);
    SyncLightingCopy();
}

void COstrevanKeyboardDevice::SetAudioLighting(const AudioLightingSettings& settings) {
    COstrevanUSBDevice::SetAudioLighting(settings);
    keyboardLighting.SetAudioLighting(settings);
}

void COstrevanKeyboardDevice::FeedAudioSpectrum(std::span<const uint8_t> spectrum) {
    keyboardLighting.FeedAudioSpectrum(spectrum);
}

void COstrevanKeyboardDevice::FeedAudioLevels(std::span<const int32_t> levels) {
    keyboardLighting.FeedAudioLevels(levels);
}

void COstrevanKeyboardDevice::OnConnected() {
    controller->ReadKeyTables();
    LoadProfile();
    // The keyboard holds the profile's keys: reassigned ones are found by them.
    controller->Maps().BuildKeyMaps(AssignmentsOf(profile.GetKeyList(), MacroCount()));
    controller->ReadSettings();
    SyncLightingCopy();
    RefreshPage();
    StartLightThread();
}

void COstrevanKeyboardDevice::OnReconnected() {
    // A profile switched on the keyboard: the profile list may name another profile now.
    controller->OnReconnected([this] {
        TakeCurrentListProfile();
        LoadProfile();
        profilePanel->ShowStoredSelection();
    });
    SyncLightingCopy();
    RefreshPage();
}

void COstrevanKeyboardDevice::QueryPower() {
    PowerSink sink(*queue);
    controller->QueryPower(powerQueryPaused.load() != 0, sink);
}

int COstrevanKeyboardDevice::IsLinked() {
    return controller->IsLinked() ? 1 : 0;
}

void COstrevanKeyboardDevice::SetProfilePaths() {
    profile.SetProfilePath(ProfileFile());
    profile.SetDefaultProfilePath(DefaultProfileFile());
    profile.SetLightLibraryPath(LightLibraryFile());
}

std::string COstrevanKeyboardDevice::GetProfilePath() const {
    return profile.GetProfilePath().string();
}

void COstrevanKeyboardDevice::TakeCurrentListProfile() {
    CProfileListStore list;
    list.SetPaths(UserFolder(), DefaultProfileFile());
    if (list.InitProfileList() == ProfileListResult::Ok && !list.GetCurrentProfileId().empty()) {
        profileName = list.GetCurrentProfileId();
    }
}

int COstrevanKeyboardDevice::LoadProfile() {
    if (profileName.empty()) {
        // No profile chosen yet: the profile list's current one, as the profile control would
        // choose it, rather than a file without a name.
        TakeCurrentListProfile();
    }
    SetProfilePaths();
    profile.LoadSection(ProfileFile());
    UseLoadedProfile();
    return 1;
}

void COstrevanKeyboardDevice::UseLoadedProfile() {
    controller->SetProfile(&profile);
    ApplyLightingProfile();
}

void COstrevanKeyboardDevice::SaveProfile() {
    profile.Save();
}

void COstrevanKeyboardDevice::RestoreDefaultProfile() {
    // The default section replaces the profile's; the profile's name and identifier, and
    // whatever else the file holds beside its section, stay.
    const Json::Value defaults = JsonFile::ReadJson(DefaultProfileFile());
    if (!JsonAccess::Element(JsonAccess::Member(defaults, "Device"), 0).isObject()) {
        return;
    }
    SetProfilePaths();
    profile.LoadSection(DefaultProfileFile());
    SaveProfile();
    UseLoadedProfile();
    RefreshPage();
}

void COstrevanKeyboardDevice::RefreshPage() {
    LoadMacroAndLightLists();
    showing = true;
    lightingPanel->Show(keyboardLighting.Lighting());
    audioPanel->Show(profile.GetAudioLightInfo());
    ShowSystemStages();
    RefreshKeyDisplay();
    showing = false;
}

void COstrevanKeyboardDevice::ShowSystemStages() {
    const KeyboardSystemStages stages = controller->SystemStages();
    const int rate = stages.PollingRate < kPollingRateOptions ? stages.PollingRate : 0;
    if (auto* option = dynamic_cast<dui::COptionUI*>(
            FindControl(kPollingRateOption + QString::number(rate)))) {
        option->Selected(true, false);
    }
    if (auto* slider = dynamic_cast<dui::CSliderUI*>(FindControl(kRepeatRateSlider))) {
        slider->SetMaxValue(kMaxRepeatRate);
        slider->SetValue(std::min<int>(stages.Repeat, kMaxRepeatRate));
    }
    ShowRepeatDelay(stages.RepeatDelay);
    if (auto* box =
            dynamic_cast<dui::CEditUI*>(FindControl(QStringLiteral("repeat_input_richedit")))) {
        box->SetText(QString());
        box->SetTipValue(dui::CResourceManager::GetInstance().GetText(
            QStringLiteral("system_repeat_test_hint")));
    }
    const std::pair<const char*, uint16_t> flags[] = {{"winlockflag_option", stages.WinFlag},
                                                      {"wflag_option", stages.WFlag},
                                                      {"6flag_option", stages.Key6Flag}};
    for (const auto& [name, value] : flags) {
        if (auto* option = dynamic_cast<dui::COptionUI*>(FindControl(QLatin1String(name)))) {
            option->Selected(value != 0, false);
        }
    }
}

void COstrevanKeyboardDevice::ShowRepeatDelay(uint16_t delay) {
    const int option = delay < kRepeatDelayOptions ? delay : 0;
    if (auto* check = dynamic_cast<dui::COptionUI*>(
            FindControl(kRepeatDelayOption + QString::number(option)))) {
        check->Selected(true, false);
    }
    if (dui::CControlUI* label = FindControl(QStringLiteral("repeat_delay_time_label1"))) {
        label->SetText(
            dui::CResourceManager::GetInstance().GetText(QStringLiteral("Repeat_Delay_Time")) +
            QString::number(option * 250 + 250) + QStringLiteral("ms"));
    }
}

bool COstrevanKeyboardDevice::OnRepeatNotify(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    KeyboardSystemStages stages = controller->SystemStages();
    if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED && name == kRepeatRateSlider) {
        stages.Repeat = static_cast<uint16_t>(std::clamp(
            dynamic_cast<dui::CProgressUI*>(msg.pSender)->GetValue(), 0, kMaxRepeatRate));
    } else if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED && name.startsWith(kRepeatDelayOption)) {
        const int option = IndexAfterPrefix(name, kRepeatDelayOption);
        auto* check = dynamic_cast<dui::COptionUI*>(msg.pSender);
        if (option < 0 || option >= kRepeatDelayOptions || check == nullptr ||
            !check->IsSelected()) {
            return true;  // the option its group clears changes nothing
        }
        stages.RepeatDelay = static_cast<uint16_t>(option);
    } else if (msg.sType == dui::DUI_MSGTYPE_CLICK && name == QLatin1String("reset_repeat_btn")) {
        CKeyboardProfiledata defaults;
        defaults.SetDefaultProfilePath(DefaultProfileFile());
        defaults.LoadImportSection(DefaultProfileFile());
        const Json::Value& stored = JsonAccess::Member(defaults.ImportSection(), "SystemStages");
        stages.Repeat = static_cast<uint16_t>(
            std::clamp(JsonAccess::Member(stored, "Repeat").asInt(), 0, kMaxRepeatRate));
        stages.RepeatDelay = static_cast<uint16_t>(std::clamp(
            JsonAccess::Member(stored, "RepeatDelay").asInt(), 0, kRepeatDelayOptions - 1));
    } else {
        return false;
    }
    // Only the profile keeps the repeat settings: the keyboard has no place for them.
    controller->SetSystemStages(stages);
    profile.Save();
    showing = true;
    ShowSystemStages();
    showing = false;
    return true;
}

void COstrevanKeyboardDevice::ChangeLighting(const LightingState& state) {
    channel.SetSyncFlag(false);
    if (keyboardLighting.ApplyLighting(state) && state.mode == KeyboardMode::kCustomColours) {
        controller->ReadCustomColours();
    }
    SyncLightingCopy();
    profile.SetLightInfo(ToLightInfo(state, profile.GetLightInfo()));
    profile.Save();
    if (EffectItems().At(state.mode).mode == KeyboardMode::kEffectList) {
        LoadEffectSteps();
    }
    controller->WriteSystemSettings(0, 0);
}

void COstrevanKeyboardDevice::ChangeSystemStages(const KeyboardSystemStages& stages) {
    controller->SetSystemStages(stages);
    profile.Save();
    controller->WriteSystemSettings(0, 0);
}

KeyboardFlowResult COstrevanKeyboardDevice::ApplyProfile(
    const std::string& identifier, const std::function<void(int)>& reportMacros) {
    profileName = identifier;
    KeyboardFlowHooks hooks;
    hooks.loadProfile = [this] {
        LoadProfile();
        ValidateMacroAssignments();
        RefreshPage();
        return true;
    };
    hooks.uploadMacros = [this] { return UploadMacros(); };
    hooks.reportMacros = reportMacros;
    hooks.refreshKeys = [this] {
        // A key open in the key panel shows what the new profile gives it.
        if (const int key = keySetPanel->EditedKey(); key >= 0) {
            SelectEditedKey(key);
        } else {
            RefreshKeyDisplay();
        }
    };
    return ApplyProfileToKeyboard(*controller, profile, MacroCount(), hooks);
}

KeyboardFlowResult COstrevanKeyboardDevice::SendKeyAssignments(
    const std::function<void(int)>& reportMacros) {
    KeyboardFlowHooks hooks;
    hooks.uploadMacros = [this] { return UploadMacros(); };
    hooks.reportMacros = reportMacros;
    hooks.refreshKeys = [this] { RefreshKeyDisplay(); };
    return ::SendKeyAssignments(*controller, profile, MacroCount(), hooks);
}

int COstrevanKeyboardDevice::WriteSystemSettings() {
    return controller->WriteSystemSettings(0, 0);
}

void COstrevanKeyboardDevice::ResendLighting() {
    if (!channel.IsOpen()) {
        return;
    }
    if (WriteSystemSettings() != kCommandSuccess) {
        DebugLog::Write("the keyboard's lighting could not be written again");
    }
}

size_t COstrevanKeyboardDevice::MacroCount() const {
    return ReadMacroCount(MacroLibraryFile());
}

int COstrevanKeyboardDevice::UploadKeyTable() {
    return controller->UploadKeyTable(profile.GetKeyList(), MacroCount()).result;
}

int COstrevanKeyboardDevice::UploadStoredKeyTable() {
    return controller->UploadStoredKeyTable(MacroCount()).result;
}

int COstrevanKeyboardDevice::UploadKeyTableSecond() {
    return controller->UploadStoredKeyTableSecond(MacroCount()).result;
}

int COstrevanKeyboardDevice::UploadStoredKeyTableSecond() {
    return controller->UploadStoredKeyTableSecond(MacroCount()).result;
}

int COstrevanKeyboardDevice::UploadMacros() {
    const MacroLibrary library(UserFolder());
    const std::vector<uint8_t> order =
        ListKeyboardMacros(controller->Maps(), profile.GetKeyList(), library.Macros().size());
    return ::UploadMacros(channel, library, order).result;
}

void COstrevanKeyboardDevice::SetFunctionPage(int type) {
    COstrevanUSBDevice::SetFunctionPage(type);
    // The macro editor does not use the keyboard picture; its step list gets the height.
    if (dui::CControlUI* picture = FindControl(kKeyPictureRow)) {
        picture->SetVisible(type != kMacroPage);
    }
    if (type != kMacroPage && macroEditor != nullptr) {
        macroEditor->StopRecording();  // a recording ends with its tab
    }
    if (type != 2 && keyCapture) {
        keyCapture->Stop();
    }
    if (type != 2) {
        if (auto* edited = dynamic_cast<CDeviceKeyButtonUI*>(KeyControl(editedKey))) {
            edited->SetPanelSelected(false);
            edited->Invalidate();
        }
        COstrevanUSBDevice::SelectEditedKey(-1);
        keySetPanel->Hide();
    }
    RefreshKeyDisplay();
    dui::CControlUI* fnKey = KeyControl(kFnKeyPosition);
    if (fnKey != nullptr && (type == 1 || type == 2)) {
        fnKey->SetEnabled(type == 1);
    }
}

void COstrevanKeyboardDevice::StartSyncThread(int linkType) {
    CHidDevice& consumer =
        linkType == kLinkReceiver ? notifyChannel.Receiver() : notifyChannel.Wired();
    controller->AttachConsumerInterface(consumer, ConsumerLinkOf(linkType));
}

void COstrevanKeyboardDevice::StopSyncThread(int linkType) {
    controller->CloseConsumerInterface(ConsumerLinkOf(linkType));
}

void COstrevanKeyboardDevice::StartLightThread() {
    keyboardLighting.BeginPasses();
    lightThread.Start([this, named = false]() mutable -> std::chrono::steady_clock::duration {
        if (!named) {
            // Named so its share of the processor can be told apart from the others'.
            pthread_setname_np(pthread_self(), "kbd-light");
            named = true;
        }
        if (!channel.IsOpen()) {
            return kIdleWait;
        }
        if (!liveFrames.load()) {
            return kUnwatchedWait;
        }
        // While the synchronised lighting drives the keyboard, no effect is computed here.
        if (channel.SyncFlag()) {
            return kIdleWait;
        }
        // Frames are taken every 50 ms at most (painted, or streamed to the keyboard), so the
        // thread wakes every third tick and runs the passes of the ticks in between.
        keyboardLighting.RunPassesToNow();
        return keyboardLighting.NextPassWait() + kPassesApart;
    });
}

void COstrevanKeyboardDevice::StopLightThread() {
    lightThread.Stop();
}

LRESULT COstrevanKeyboardDevice::OnQueuedMessage(unsigned message, WPARAM wParam,
                                                 LPARAM /*lParam*/) {
    if (message == kMsgKeyboardEvent) {
        OnKeyboardEvent(static_cast<int>(wParam));
    } else if (message == kMsgPowerStatus) {
        ShowPowerStatus(UnpackStatus(wParam));
    }
    return 0;
}

void COstrevanKeyboardDevice::ShowPowerStatus(const KeyboardStatusBlock& status) {
    if (auto* indicator = dynamic_cast<IPowerIndicator*>(powerControl)) {
        indicator->ShowPowerReport(status.data(), status.size());
    }
    if (mainWindow != nullptr) {
        mainWindow->PostMessage(kMsgBatteryResult, status[4], 0);
    }
}

void COstrevanKeyboardDevice::OnKeyboardEvent(int kind) {
    switch (static_cast<KeyboardEventKind>(kind)) {
        case KeyboardEventKind::SettingsChanged:
        case KeyboardEventKind::ProfileChanged:
            if (!channel.IsOpen()) {
                break;
            }
            if (dui::CControlUI* item = SelectorItem(); item != nullptr && item->GetManager()) {
                item->GetManager()->SetTimer(item, kTimerReconnect, kReconnectDelayMs);
            }
            break;
        case KeyboardEventKind::ActiveProfile:
        case KeyboardEventKind::ProfileSetting:
            if (channel.IsOpen()) {
                RefreshPage();
            }
            break;
        default:
            break;
    }
}

void COstrevanKeyboardDevice::SyncLightingCopy() {
    COstrevanUSBDevice::SetLightingMode(keyboardLighting.Lighting());
}
