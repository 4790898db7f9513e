#include "devices/mouse/ui/COstrevanPeripheralDevice.h"

#include "devices/mouse/MouseLightPreview.h"
#include "dui/CButtonUI.h"
#include "dui/CPaintManagerUI.h"
#include "lighting/BuiltInEffectList.h"
#include "lighting/ui/CLightControlUI.h"
#include "lighting/ui/LightingPalette.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/ProfileListStore.h"
#include "profiles/ui/DeviceProfilePanel.h"
#include "ui/CDeviceKeyButtonUI.h"

COstrevanPeripheralDevice::COstrevanPeripheralDevice(int lightKind, int family)
    : lightingPanel(std::make_unique<CLightControlUI>(*this, lightKind)),
      profilePanel(std::make_unique<DeviceProfilePanel>(*this)) {
    BuiltInEffectList effects;
    if (effects.Load(JsonFile::ReadJson(DefaultFolder() / "default_light.json"),
                     DeviceOptionTable()[static_cast<size_t>(family)].familyType)) {
        effectCodes = effects.Codes();
        effectNames = effects.Names();
        effectVisible = effects.Visible();
    }
    lightingPanel->SetDueCallback([this] {
        if (const auto due = lightingPanel->TakeDueWrite(Lighting())) {
            ChangeLighting(*due);
        }
    });
}

COstrevanPeripheralDevice::~COstrevanPeripheralDevice() = default;

bool COstrevanPeripheralDevice::OwnsControl(const dui::CControlUI* control) const {
    for (; control != nullptr; control = control->GetParent()) {
        if (control == this) {
            return true;
        }
    }
    return false;
}

void COstrevanPeripheralDevice::TakeCurrentListProfile() {
    CProfileListStore list;
    list.SetPaths(UserFolder(), DefaultProfileFile());
    if (list.InitProfileList() == ProfileListResult::Ok && !list.GetCurrentProfileId().empty()) {
        profileName = list.GetCurrentProfileId();
    }
}

void COstrevanPeripheralDevice::SetProfileServices(ProfilePanelServices services) {
    profilePanel->SetServices(std::move(services));
}

void COstrevanPeripheralDevice::BindProfilePanel() {
    if (FindControl(QStringLiteral("device_profile_combo")) == nullptr) {
        return;
    }
    profilePanel->SetDeviceKind(deviceKind);
    profilePanel->SetPaths(UserFolder(), DefaultProfileFile(),
                           DataFolders::ProductDataFolder() / "color_option_info.config");
    profilePanel->SetDevice({[this](const std::string& identifier) {
                                 profileName = identifier;
                                 ApplyCurrentProfile();
                             },
                             [this] {
                                 RestoreDefaultProfile();
                                 ResendLighting();
                             }});
    profilePanel->InitProfileList();
    if (!profilePanel->Store().GetCurrentProfileId().empty()) {
        profileName = profilePanel->Store().GetCurrentProfileId();
    }
}

void COstrevanPeripheralDevice::SetPathsOf(CBasicProfiledata& profile) const {
    profile.SetProfilePath(ProfileFile());
    profile.SetDefaultProfilePath(DefaultProfileFile());
    profile.SetLightLibraryPath(LightLibraryFile());
}

CDeviceKeyButtonUI* COstrevanPeripheralDevice::BindPicture(dui::CControlUI& panel) {
    static const QString kKeyPrefix = QStringLiteral("key_");
    static const QString kLightPrefix = QStringLiteral("light_");
    CDeviceKeyButtonUI* logo = nullptr;
    for (auto* button : dui::DescendantsOf<CDeviceKeyButtonUI>(panel)) {
        const QString name = button->GetName();
        if (const int key = IndexAfterPrefix(name, kKeyPrefix); key >= 0 && key < keyCount) {
            keyControls[static_cast<size_t>(key)] = button;
        }
        int light = IndexAfterPrefix(name, kLightPrefix);
        if (light < 0) {
            light = IndexAfterPrefix(button->GetUserData(), kLightPrefix);
        }
        if (light >= 0 && light < lightCount) {
            lightControls[static_cast<size_t>(light)] = button;
            button->SetLightValue(LightValue{0xFF, 0xFF, 0xFF, 0xFF});
        }
        if (button->GetToolTip() == QLatin1String("logo")) {
            logo = button;
        }
    }
    if (keyPanel == nullptr) {
        keyPanel = &panel;
    }
    return logo;
}

void COstrevanPeripheralDevice::PresentFrame() {
    if (keyPanel == nullptr || !keyPanel->IsShownOnScreen()) {
        return;
    }
    const std::vector<LightValue> frame = StillLightPreview(Lighting(), lightControls.size());
    for (size_t i = 0; i < lightControls.size(); ++i) {
        auto* indicator = dynamic_cast<ILightIndicator*>(lightControls[i]);
        if (indicator != nullptr && !(indicator->GetLightValue() == frame[i])) {
            indicator->SetLightValue(frame[i]);
        }
    }
}

bool COstrevanPeripheralDevice::WantsLiveFrames() const {
    return keyPanel != nullptr && keyPanel->IsShownOnScreen();
}

void COstrevanPeripheralDevice::OpenLightingPalette() {
    if (paletteOpen) {
        return;
    }
    paletteOpen = true;
    const auto chosen = ChooseLightingColour(
        window(), m_pManager != nullptr ? m_pManager->GetDPI() : 96, Lighting(), DefaultFolder());
    paletteOpen = false;
    if (chosen) {
        ChangeLighting(*chosen);
        showing = true;
        lightingPanel->Show(Lighting());
        showing = false;
    }
}

bool COstrevanPeripheralDevice::OnLightingNotify(const dui::TNotifyUI& msg) {
    if (msg.sType == dui::DUI_MSGTYPE_CLICK &&
        msg.pSender->GetName() == QLatin1String("deng_colordp_btn")) {
        OpenLightingPalette();
        return true;
    }
    if (const auto changed = lightingPanel->Apply(msg, Lighting())) {
        ChangeLighting(*changed);
        return true;
    }
    return false;
}

void COstrevanPeripheralDevice::ScopeOptionGroups() {
    const QString prefix = GetName() + QLatin1Char('/');
    for (auto* option : dui::DescendantsOf<dui::COptionUI>(*this)) {
        if (!option->GetGroup().isEmpty() && !option->GetGroup().startsWith(prefix)) {
            option->SetGroup(prefix + option->GetGroup());
        }
    }
}
