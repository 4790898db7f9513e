#include "devices/mouse/ui/COstrevanMousePadDevice.h"

#include "devices/keyboard/KeyboardConsumerLink.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "devices/mouse/MouseEvents.h"
#include "dui/CPaintManagerUI.h"
#include "lighting/ui/CLightControlUI.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "platform/qt/WindowMessageQueue.h"
#include "profiles/ui/DeviceProfilePanel.h"
#include "ui/CDeviceKeyButtonUI.h"

namespace {

constexpr unsigned kMsgPadEvent = 1;
const QString kPicturePanel = QStringLiteral("mousepad_device_key_light");

}  // namespace

COstrevanMousePadDevice::COstrevanMousePadDevice()
    : COstrevanPeripheralDevice(LightDeviceKind::kMousePad, kFamilyMousePad),
      queue(std::make_unique<WindowMessageQueue>(
          [this](unsigned message, WPARAM wParam, LPARAM lParam) {
              return OnQueuedMessage(message, wParam, lParam);
          })),
      controller(std::make_unique<MousePadController>(channel, effectCodes)) {
    deviceKind = kKindMousePad;
    events = std::make_unique<KeyboardConsumerLink>(
        nullptr, [this](uint16_t value) { queue->PostMessage(kMsgPadEvent, value, 0); });
    lightingPanel->SetDueCallback([this] {
        if (const auto due = lightingPanel->TakeDueWrite(Lighting())) {
            ChangeLighting(*due);
        }
    });
}

COstrevanMousePadDevice::~COstrevanMousePadDevice() {
    events->Close();
    queue->Shutdown();
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

void COstrevanMousePadDevice::InitDevicePage() {
    std::fill(keyControls.begin(), keyControls.end(), nullptr);
    std::fill(lightControls.begin(), lightControls.end(), nullptr);
    if (m_pManager != nullptr) {
        m_pManager->AddNotifier(this);
    }
    ScopeOptionGroups();
    BindProfilePanel();
    dui::CControlUI* panel = FindControl(kPicturePanel);
    if (pageXml.empty() || panel == nullptr) {
        return;
    }
    BindPicture(*panel);
    lightingPanel->SetEffects(effectNames, effectVisible);
}

void COstrevanMousePadDevice::OnConnected() {
    controller->FirstRead();
    // The bytes the pad keeps for itself are known only from a read; the write needs them.
    controller->ReadConfig();
    LoadProfile();
    RefreshPage();
}

void COstrevanMousePadDevice::OnReconnected() {
    if (controller->ReadConfig() == kCommandSuccess) {
        // The lighting set on the pad itself becomes the profile's.
        const LightInfo onPad = controller->Light();
        LightInfo info = profile.GetLightInfo();
        info.SelectItem = onPad.SelectItem;
        info.Light = onPad.Light;
        info.Speed = onPad.Speed;
        info.MultiColor = onPad.MultiColor;
        info.Red = onPad.Red;
        info.Green = onPad.Green;
        info.Blue = onPad.Blue;
        profile.SetLightInfo(info);
        profile.Save();
        ApplyLightingProfile();
    }
    RefreshPage();
}

void COstrevanMousePadDevice::SetProfilePaths() {
    SetPathsOf(profile);
}

std::string COstrevanMousePadDevice::GetProfilePath() const {
    return profile.GetProfilePath().string();
}

void COstrevanMousePadDevice::SaveProfile() {
    profile.Save();
}

int COstrevanMousePadDevice::LoadProfile() {
    if (profileName.empty()) {
        TakeCurrentListProfile();
    }
    SetProfilePaths();
    profile.LoadSection(ProfileFile());
    ApplyLightingProfile();
    return 1;
}

void COstrevanMousePadDevice::RestoreDefaultProfile() {
    const Json::Value defaults = JsonFile::ReadJson(DefaultProfileFile());
    if (!JsonAccess::Element(JsonAccess::Member(defaults, "Device"), 0).isObject()) {
        return;
    }
    SetProfilePaths();
    profile.LoadSection(DefaultProfileFile());
    SaveProfile();
    ApplyLightingProfile();
    RefreshPage();
    controller->WriteConfig(0);
}

void COstrevanMousePadDevice::ApplyCurrentProfile() {
    LoadProfile();
    RefreshPage();
    ResendLighting();
}

int COstrevanMousePadDevice::ApplyLightingProfile() {
    const LightInfo info = profile.GetLightInfo();
    controller->ApplyLight(info);
    COstrevanUSBDevice::SetLightingMode(FromLightInfo(info, Lighting()));
    return 1;
}

void COstrevanMousePadDevice::RefreshPage() {
    showing = true;
    lightingPanel->Show(Lighting());
    showing = false;
}

void COstrevanMousePadDevice::ResendLighting() {
    if (channel.IsOpen()) {
        controller->WriteConfig(0);
    }
}

void COstrevanMousePadDevice::ChangeLighting(const LightingState& state) {
    // A change of its own lighting takes the device out of same mode.
    channel.SetSyncFlag(false);
    COstrevanUSBDevice::SetLightingMode(state);
    const LightInfo info = ToLightInfo(state, profile.GetLightInfo());
    profile.SetLightInfo(info);
    if (!profile.Save()) {
        DebugLog::Write("the pad's profile could not be saved");
    }
    controller->ApplyLight(info);
    controller->WriteConfig(0);
}

void COstrevanMousePadDevice::Notify(dui::TNotifyUI& msg) {
    if (showing || msg.pSender == nullptr || !OwnsControl(msg.pSender)) {
        return;
    }
    if (!profilePanel->Notify(msg)) {
        OnLightingNotify(msg);
    }
}

void COstrevanMousePadDevice::StartSyncThread(int linkType) {
    if (linkType == kLinkWired) {
        events->Attach(notifyChannel.Wired());
    }
}

void COstrevanMousePadDevice::StopSyncThread(int linkType) {
    if (linkType == kLinkWired) {
        events->Close();
    }
}

LRESULT COstrevanMousePadDevice::OnQueuedMessage(unsigned message, WPARAM wParam,
                                                 LPARAM /*lParam*/) {
    if (message != kMsgPadEvent || !channel.IsOpen()) {
        return 0;
    }
    if (DecodeMousePadEvent(static_cast<uint16_t>(wParam)).kind ==
        MouseEventKind::ReadSettingsAgain) {
        DebugLog::Write("接收到自动添加设备的同步信息要求");
        if (dui::CControlUI* item = SelectorItem(); item != nullptr && item->GetManager()) {
            item->GetManager()->SetTimer(item, kTimerReconnect, kReconnectDelayMs);
        }
    }
    return 0;
}
