#include "devices/headset/ui/COstrevanRI6533Device.h"

#include "devices/headset/SimulatedHeadsetAudio.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "hid/UsbDeviceTables.h"
#include "lighting/BuiltInEffectList.h"
#include "lighting/LightControlLayout.h"
#include "lighting/ui/CLightControlUI.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "profiles/ProfileListStore.h"
#include "profiles/ui/DeviceProfilePanel.h"

namespace {

const QString kEqOption = QStringLiteral("6533_eq_option_");
const QString kEqSlider = QStringLiteral("6533_eq_hz_slider_");
const QString kEqValue = QStringLiteral("6533_eq_hz_value_");
const QString kVoiceOption = QStringLiteral("magic_option_");
constexpr int kComboItemHeight = 30;
constexpr const char* kMicPrefix = "6533_MicIn";
constexpr const char* kMonitorPrefix = "6533_MicMoniter";

QString Text(const char* key) {
    return dui::CResourceManager::GetInstance().GetText(QLatin1String(key));
}

}  // namespace

COstrevanRI6533Device::COstrevanRI6533Device()
    : lightingPanel(std::make_unique<CLightControlUI>(*this, LightDeviceKind::kHeadset)),
      profilePanel(std::make_unique<DeviceProfilePanel>(*this)) {
    lightingPanel->SetDueCallback([this] {
        LightingState current;
        {
            std::lock_guard lock(frameLock);
            current = lightEngine.Lighting();
        }
        if (const auto due = lightingPanel->TakeDueWrite(current)) {
            ChangeLighting(*due);
        }
    });
}

COstrevanRI6533Device::~COstrevanRI6533Device() {
    lightThread.Stop();
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

template <typename T>
T* COstrevanRI6533Device::Find(const QString& name) const {
    return dynamic_cast<T*>(const_cast<COstrevanRI6533Device*>(this)->FindControl(name));
}

bool COstrevanRI6533Device::OwnsControl(const dui::CControlUI* control) const {
    for (; control != nullptr; control = control->GetParent()) {
        if (control == this) {
            return true;
        }
    }
    return false;
}

void COstrevanRI6533Device::InitDevicePage() {
    COstrevanUSBDevice::InitDevicePage();
    if (m_pManager != nullptr) {
        m_pManager->AddNotifier(this);
    }
    if (!audioStarted) {
        // Once per device object: the endpoints and ranges stay what they were at start.
        audioStarted = true;
        SimulatedHeadsetAudio::UseWhenSimulated();
        if (!audio.Initialise()) {
            DebugLog::Write("headset audio: no back end or no playback device");
        }
    }
    LoadEffectList();
    BindProfilePanel();
    LoadProfile();
    RefreshPage();
    StartLightThread();
}

void COstrevanRI6533Device::SetProfileServices(ProfilePanelServices services) {
    profilePanel->SetServices(std::move(services));
}

void COstrevanRI6533Device::BindProfilePanel() {
    if (FindControl(QStringLiteral("device_profile_combo")) == nullptr) {
        return;
    }
    profilePanel->SetDeviceKind(kKindHeadset);
    profilePanel->SetPaths(UserFolder(), DefaultProfileFile(),
                           DataFolders::ProductDataFolder() / "color_option_info.config");
    // The headset keeps no settings of its own: its factory settings are the default profile's.
    const auto apply = [this](const std::string& identifier) {
        profileName = identifier;
        ApplyCurrentProfile();
    };
    profilePanel->SetDevice({apply, [this] {
                                 const int index = profilePanel->SelectedIndex();
                                 if (profilePanel->Store().ResetProfileAt(index) ==
                                     ProfileListResult::Ok) {
                                     ApplyCurrentProfile();
                                 }
                             }});
    profilePanel->InitProfileList();
    if (!profilePanel->Store().GetCurrentProfileId().empty()) {
        profileName = profilePanel->Store().GetCurrentProfileId();
    }
}

void COstrevanRI6533Device::ApplyCurrentProfile() {
    if (LoadProfile() != 1) {
        TellUser("profile_load_failed_text");
        return;
    }
    audio.ApplyBands(settings.Bands());
    OnConnected();  // the profile's lighting goes to the headset's block too
    RefreshPage();
}

void COstrevanRI6533Device::LoadEffectList() {
    BuiltInEffectList effects;
    if (!effects.Load(JsonFile::ReadJson(DefaultFolder() / "default_light.json"), familyType)) {
        return;
    }
    // Made once, before the light thread that uses it starts.
    if (!lightingBlock) {
        lightingBlock.emplace(channel, effects.Codes());
    }
    showing = true;
    lightingPanel->SetEffects(
        effects.Names(), std::vector<bool>(effects.Visible().begin(), effects.Visible().end()));
    showing = false;
}

void COstrevanRI6533Device::ChangeLighting(const LightingState& state) {
    // A change of its own lighting takes the device out of same mode.
    channel.SetSyncFlag(false);
    LightInfo info = profile.GetLightInfo();
    info.SelectItem = state.mode;
    info.Light = state.brightness;
    info.Speed = state.speed;
    info.Fx = state.direction;
    info.MultiColor = state.multiColour;
    info.Red = state.red;
    info.Green = state.green;
    info.Blue = state.blue;
    profile.SetLightInfo(info);
    profile.Save();
    {
        std::lock_guard lock(frameLock);
        lightEngine.SetLighting(info);
        blockLight = info;
        blockWritePending = true;
    }
    showing = true;
    lightingPanel->Show(state);
    showing = false;
}

void COstrevanRI6533Device::StartLightThread() {
    using namespace std::chrono_literals;
    lightThread.Start([this]() -> std::chrono::steady_clock::duration {
        if (!channel.IsOpen()) {
            return 100ms;
        }
        WritePendingBlock();
        if (!channel.IsBusy()) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::lock_guard lock(frameLock);
            if (lightEngine.Tick(static_cast<uint32_t>(now.count()), lightValues)) {
                frameReady = true;
            }
        }
        return 2ms;
    });
}

void COstrevanRI6533Device::OnConnected() {
    std::lock_guard lock(frameLock);
    blockLight = profile.GetLightInfo();
    blockWritePending = true;
}

void COstrevanRI6533Device::WritePendingBlock() {
    LightInfo light;
    {
        std::lock_guard lock(frameLock);
        if (!blockWritePending || !lightingBlock) {
            return;
        }
        blockWritePending = false;
        light = blockLight;
    }
    int result = lightingBlock->ConfigRead() ? kCommandSuccess : lightingBlock->ReadConfig();
    if (result == kCommandSuccess) {
        lightingBlock->ApplyLight(light);
        result = lightingBlock->WriteConfig(lightingBlock->DeviceSlot());
    }
    if (result != kCommandSuccess) {
        DebugLog::Write("headset lighting not written: " + std::to_string(result));
    }
}

void COstrevanRI6533Device::StopLightThread() {
    lightThread.Stop();
}

void COstrevanRI6533Device::SetProfilePaths() {
    profile.SetProfilePath(ProfileFile());
    profile.SetDefaultProfilePath(DefaultProfileFile());
    profile.SetLightLibraryPath(LightLibraryFile());
}

std::string COstrevanRI6533Device::GetProfilePath() const {
    return profile.GetProfilePath().string();
}

void COstrevanRI6533Device::SaveProfile() {
    profile.Save();
}

int COstrevanRI6533Device::LoadProfile() {
    if (profileName.empty()) {
        // No profile chosen yet: the profile list's current one, as the profile control would.
        CProfileListStore list;
        list.SetPaths(UserFolder(), DefaultProfileFile());
        if (list.InitProfileList() == ProfileListResult::Ok) {
            profileName = list.GetCurrentProfileId();
        }
    }
    SetProfilePaths();
    if (!profile.LoadSection(ProfileFile()).isObject()) {
        return 0;
    }
    settings.LoadProfile();
    std::lock_guard lock(frameLock);
    lightEngine.SetLighting(profile.GetLightInfo());
    return 1;
}

void COstrevanRI6533Device::RefreshPage() {
    showing = true;
    ShowEqualiser();
    ShowLevels();
    ShowVoice();
    {
        LightingState current;
        {
            std::lock_guard lock(frameLock);
            current = lightEngine.Lighting();
        }
        lightingPanel->Show(current);
    }
    if (auto* surround = Find<dui::CLabelUI>(QStringLiteral("6533_surround_label"))) {
        surround->SetText(Text(audio.Surround() != 0 ? "hd_surround_on" : "hd_surround_off"));
        surround->SetVisible(audio.Available() && audio.Features().equaliser);
    }
    showing = false;
}

void COstrevanRI6533Device::ShowEqualiser() {
    const bool supported = audio.Features().equaliser;
    const int eqType = settings.Stages().EqType;
    const bool custom = eqType == HeadsetEq::kCustomType;
    for (int option = 1; option <= HeadsetEq::kCustomType; ++option) {
        if (auto* control = Find<dui::COptionUI>(kEqOption + QString::number(option))) {
            control->SetVisible(supported);
            control->Selected(option == eqType, false);
        }
    }
    for (int band = 0; band < HeadsetAudio::kBandCount; ++band) {
        if (auto* slider = Find<dui::CSliderUI>(kEqSlider + QString::number(band))) {
            slider->SetVisible(supported);
            slider->SetValue(settings.Bands()[static_cast<size_t>(band)]);
            // Only a custom preset's bands are the user's to move.
            slider->SetEnabled(custom);
        }
        ShowBandValue(band, settings.Bands()[static_cast<size_t>(band)]);
    }
    if (auto* layout = Find<dui::CControlUI>(QStringLiteral("custom_eq_option_layout"))) {
        layout->SetVisible(supported && custom);
    }
    if (auto* combo = Find<dui::CComboUI>(QStringLiteral("custom_eq_name_combo"))) {
        combo->RemoveAll();
        for (const std::string& name : settings.CustomNames()) {
            auto* item = new dui::CListLabelElementUI;
            item->SetText(QString::fromStdString(name));  // the user's own name, as it is
            item->SetFixedHeight(kComboItemHeight);
            combo->Add(item);
        }
        if (settings.SelectedCustom() >= 0) {
            combo->SelectItem(settings.SelectedCustom(), false, false);
        }
    }
    if (auto* label = Find<dui::CControlUI>(QStringLiteral("6533_eq_unsupported_label"))) {
        label->SetVisible(!supported);
    }
}

void COstrevanRI6533Device::ShowLevel(const char* prefix, const HeadsetLevel& level, bool on,
                                      bool supported) {
    const QString name = QLatin1String(prefix);
    if (auto* section = Find<dui::CControlUI>(name + QStringLiteral("_section"))) {
        section->SetVisible(supported);
    }
    if (auto* option = Find<dui::COptionUI>(name + QStringLiteral("_option"))) {
        option->Selected(on, false);
    }
    if (auto* slider = Find<dui::CSliderUI>(name + QStringLiteral("_slider"))) {
        slider->SetValue(level.slider);
    }
    if (auto* value = Find<dui::CLabelUI>(name + QStringLiteral("_value"))) {
        value->SetText(level.current.empty()
                           ? QString()
                           : Text("hd_level_format").arg(QString::fromStdString(level.current)));
    }
    if (auto* range = Find<dui::CLabelUI>(name + QStringLiteral("_range"))) {
        range->SetVisible(level.rangeShown && !level.maximum.empty());
        range->SetText(Text("hd_range_format")
                           .arg(QString::fromStdString(level.minimum),
                                QString::fromStdString(level.maximum),
                                QString::fromStdString(level.step)));
    }
}

void COstrevanRI6533Device::ShowLevels() {
    const HeadsetSystemSetStages& stages = settings.Stages();
    // With the audio side the headset's own state is shown; without it, the profile's.
    HeadsetLevel mic = audio.Microphone();
    HeadsetLevel monitor = audio.Monitoring();
    if (!audio.Available()) {
        mic.slider = stages.MicInValue;
        monitor.slider = stages.MicMoniterValue;
    }
    const bool micOn = audio.Available() ? !mic.muted : stages.MicInSelect != 0;
    const bool monitorOn = audio.Available() ? !monitor.muted : stages.MicMoniterSelect != 0;
    ShowLevel(kMicPrefix, mic, micOn, true);
    ShowLevel(kMonitorPrefix, monitor, monitorOn, audio.Features().monitoring);
}

void COstrevanRI6533Device::ShowVoice() {
    const HeadsetSystemSetStages& stages = settings.Stages();
    if (auto* section = Find<dui::CControlUI>(QStringLiteral("magic_section"))) {
        section->SetVisible(audio.Features().voice);
    }
    if (auto* option = Find<dui::COptionUI>(QStringLiteral("magic_enable_option"))) {
        option->Selected(stages.MagicEnable != 0, false);
    }
    if (auto* layout = Find<dui::CControlUI>(QStringLiteral("magic_option_layout"))) {
        layout->SetEnabled(stages.MagicEnable != 0);
    }
    for (int effect = 1; effect <= HeadsetSettings::kVoiceEffectCount; ++effect) {
        if (auto* option = Find<dui::COptionUI>(kVoiceOption + QString::number(effect))) {
            option->Selected(effect == stages.MagicType, false);
            option->SetEnabled(stages.MagicEnable != 0);
        }
    }
}

void COstrevanRI6533Device::ShowBandValue(int band, int value) {
    if (auto* label = Find<dui::CLabelUI>(kEqValue + QString::number(band))) {
        label->SetText(QString::number(value));
        label->SetVisible(audio.Features().equaliser);
    }
}

HeadsetAudio::Bands COstrevanRI6533Device::SliderBands() const {
    HeadsetAudio::Bands bands = settings.Bands();
    for (int band = 0; band < HeadsetAudio::kBandCount; ++band) {
        if (auto* slider = Find<dui::CSliderUI>(kEqSlider + QString::number(band))) {
            bands[static_cast<size_t>(band)] = slider->GetValue();
        }
    }
    return bands;
}

void COstrevanRI6533Device::TellUser(const char* key) {
    if (messageSink) {
        messageSink(QLatin1String(key));
    } else {
        DebugLog::Write(key);
    }
}

void COstrevanRI6533Device::Notify(dui::TNotifyUI& msg) {
    if (showing || msg.pSender == nullptr || !OwnsControl(msg.pSender)) {
        return;
    }
    if (profilePanel->Notify(msg) || OnEqualiserNotify(msg) || OnLevelNotify(msg) ||
        OnVoiceNotify(msg)) {
        return;
    }
    LightingState current;
    {
        std::lock_guard lock(frameLock);
        current = lightEngine.Lighting();
    }
    if (const auto changed = lightingPanel->Apply(msg, current)) {
        ChangeLighting(*changed);
    }
}

bool COstrevanRI6533Device::OnEqualiserNotify(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED && name.startsWith(kEqOption)) {
        auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender);
        const int eqType = IndexAfterPrefix(name, kEqOption);
        if (option != nullptr && option->IsSelected() && eqType >= 1) {
            settings.ApplyEqType(eqType);
            RefreshPage();
        }
        return true;
    }
    if (msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED && name.startsWith(kEqSlider)) {
        ShowBandValue(IndexAfterPrefix(name, kEqSlider),
                      static_cast<dui::CSliderUI*>(msg.pSender)->GetValue());
        return true;
    }
    if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED && name.startsWith(kEqSlider)) {
        ShowBandValue(IndexAfterPrefix(name, kEqSlider),
                      static_cast<dui::CSliderUI*>(msg.pSender)->GetValue());
        // A custom preset's bands are heard while they are moved; saving keeps them.
        if (settings.Stages().EqType == HeadsetEq::kCustomType) {
            audio.ApplyBands(SliderBands());
        }
        return true;
    }
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT && name == QLatin1String("custom_eq_name_combo")) {
        auto* combo = dynamic_cast<dui::CComboUI*>(msg.pSender);
        settings.SelectCustom(combo != nullptr ? combo->GetCurSel() : -1);
        settings.ApplyEqType(HeadsetEq::kCustomType);
        RefreshPage();
        return true;
    }
    if (msg.sType != dui::DUI_MSGTYPE_CLICK) {
        return false;
    }
    if (name == QLatin1String("hs_EQ_btn_save")) {
        SaveCustomPreset();
        return true;
    }
    if (name == QLatin1String("hs_EQ_btn_delete")) {
        if (settings.DeleteCustomEq()) {
            if (auto* edit = Find<dui::CEditUI>(QStringLiteral("custom_eq_name_edit"))) {
                edit->SetText(QString());
            }
            RefreshPage();
        }
        return true;
    }
    return false;
}

void COstrevanRI6533Device::SaveCustomPreset() {
    auto* edit = Find<dui::CEditUI>(QStringLiteral("custom_eq_name_edit"));
    const std::string name = edit != nullptr ? edit->GetText().trimmed().toStdString() : "";
    const int result = settings.SaveCustomEq(name, SliderBands());
    if (result == kCustomEqDuplicate) {
        TellUser("hd_eq_name_taken");
        return;
    }
    if (result == kCustomEqRefused) {
        // Without a name nothing was selected to update: that asks for no message.
        if (!name.empty()) {
            TellUser("hd_eq_limit");
        }
        return;
    }
    if (edit != nullptr) {
        edit->SetText(QString());
    }
    settings.ApplyEqType(HeadsetEq::kCustomType);
    RefreshPage();
}

bool COstrevanRI6533Device::OnLevelNotify(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    const bool mic = name.startsWith(QLatin1String(kMicPrefix));
    if (!mic && !name.startsWith(QLatin1String(kMonitorPrefix))) {
        return false;
    }
    if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED && name.endsWith(QLatin1String("_slider"))) {
        const int value = static_cast<dui::CSliderUI*>(msg.pSender)->GetValue();
        if (mic) {
            settings.SetMicrophoneLevel(value);
        } else {
            settings.SetMonitoringLevel(value);
        }
    } else if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED &&
               name.endsWith(QLatin1String("_option"))) {
        const bool on = static_cast<dui::COptionUI*>(msg.pSender)->IsSelected();
        if (mic) {
            settings.SetMicrophoneOn(on);
        } else {
            settings.SetMonitoringOn(on);
        }
    } else {
        return false;
    }
    // A refused change puts the control back to what the headset holds.
    showing = true;
    ShowLevels();
    showing = false;
    return true;
}

bool COstrevanRI6533Device::OnVoiceNotify(const dui::TNotifyUI& msg) {
    if (msg.sType != dui::DUI_MSGTYPE_SELECTCHANGED) {
        return false;
    }
    const QString name = msg.pSender->GetName();
    auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender);
    if (option == nullptr) {
        return false;
    }
    if (name == QLatin1String("magic_enable_option")) {
        settings.SetVoiceChanger(option->IsSelected());
    } else if (name.startsWith(kVoiceOption) && option->IsSelected()) {
        settings.SetVoiceEffect(IndexAfterPrefix(name, kVoiceOption));
    } else {
        return false;
    }
    showing = true;
    ShowVoice();
    showing = false;
    return true;
}

void COstrevanRI6533Device::PresentFrame() {
    COstrevanUSBDevice::PresentFrame();
    if (frameOutputEnabled.load() == 0) {
        return;
    }
    {
        std::lock_guard lock(frameLock);
        // Nothing rendered (the user's own effects): the headset keeps what it shows.
        if (!frameReady) {
            return;
        }
        frameReady = false;
    }
    lightOutput.SendFrame(FrameCopy());
}
