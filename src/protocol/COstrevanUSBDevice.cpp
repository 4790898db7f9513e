#include "protocol/COstrevanUSBDevice.h"

#include <algorithm>
#include <charconv>

#include "dui/CContainerUI.h"
#include "platform/DataFolders.h"

namespace {

constexpr LightValue kWhiteLight{0xFF, 0xFF, 0xFF, 0xFF};

dui::CControlUI* FirstOfClass(dui::CControlUI& root, const QString& className) {
    for (dui::CControlUI* control : dui::DescendantsOf<dui::CControlUI>(root)) {
        if (control->GetClass() == className) {
            return control;
        }
    }
    return nullptr;
}

}  // namespace

COstrevanUSBDevice::COstrevanUSBDevice() = default;

int COstrevanUSBDevice::IndexAfterPrefix(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size()) {
        return -1;
    }
    const std::string digits = name.mid(prefix.size()).toStdString();
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) {
        return -1;
    }
    return value;
}

COstrevanUSBDevice::~COstrevanUSBDevice() = default;

void COstrevanUSBDevice::InitDevicePage() {
    std::fill(keyControls.begin(), keyControls.end(), nullptr);
    std::fill(lightControls.begin(), lightControls.end(), nullptr);
    if (pageXml.empty()) {
        SetKeyCount(0);
        SetLightCount(0);
        keyPanel = nullptr;
        return;
    }
    keyPanel = FirstOfClass(*this, QStringLiteral("SelectPanel"));
    if (keyPanel == nullptr) {
        return;
    }
    static const QString kKeyPrefix = QStringLiteral("key_");
    static const QString kLightPrefix = QStringLiteral("light_");
    for (dui::CControlUI* control : dui::DescendantsOf<dui::CControlUI>(*keyPanel)) {
        if (control->GetClass() != QStringLiteral("DeviceKeyButton")) {
            continue;
        }
        const QString name = control->GetName();
        if (const int key = IndexAfterPrefix(name, kKeyPrefix); key >= 0 && key < keyCount) {
            keyControls[static_cast<size_t>(key)] = control;
        } else if (const int light = IndexAfterPrefix(name, kLightPrefix);
                   light >= 0 && light < lightCount) {
            lightControls[static_cast<size_t>(light)] = control;
            if (auto* indicator = dynamic_cast<ILightIndicator*>(control)) {
                indicator->SetLightValue(kWhiteLight);
            }
        }
    }
}

int COstrevanUSBDevice::ApplyLightingProfile() {
    return 0;
}

void COstrevanUSBDevice::FrameBreathingColours() {
    std::lock_guard lock(frameLock);
    ::FrameBreathingColours(lightValues, lighting, effectState);
}

void COstrevanUSBDevice::FrameBreathingFour() {
    std::lock_guard lock(frameLock);
    ::FrameBreathingFour(lightValues, lighting, effectState);
}

void COstrevanUSBDevice::FrameStatic() {
    std::lock_guard lock(frameLock);
    ::FrameStatic(lightValues, lighting);
}

void COstrevanUSBDevice::FrameSpectrum() {
    std::lock_guard lock(frameLock);
    ::FrameSpectrum(lightValues, lighting, effectState);
}

void COstrevanUSBDevice::FrameBlinkColours(uint32_t nowMs) {
    std::lock_guard lock(frameLock);
    ::FrameBlinkColours(lightValues, lighting, effectState, nowMs);
}

void COstrevanUSBDevice::FrameBlinkFour(uint32_t nowMs) {
    std::lock_guard lock(frameLock);
    ::FrameBlinkFour(lightValues, lighting, effectState, nowMs);
}

void COstrevanUSBDevice::FrameOff() {
    std::lock_guard lock(frameLock);
    ::FrameOff(lightValues);
}

void COstrevanUSBDevice::PresentFrame() {
    if (frameOutputEnabled.load() == 0) {
        return;
    }
    const std::vector<LightValue> frame = FrameCopy();
    const size_t count = std::min(frame.size(), lightControls.size());
    for (size_t i = 0; i < count; ++i) {
        dui::CControlUI* control = lightControls[i];
        if (control == nullptr || !control->IsVisible()) {
            continue;
        }
        if (auto* indicator = dynamic_cast<ILightIndicator*>(control)) {
            indicator->SetLightValue(frame[i]);
        }
    }
}

void COstrevanUSBDevice::SetLightValue(int position, LightValue value) {
    std::lock_guard lock(frameLock);
    if (position >= 0 && static_cast<size_t>(position) < lightValues.size()) {
        lightValues[static_cast<size_t>(position)] = value;
    }
}

LightValue COstrevanUSBDevice::GetLightValue(int position) const {
    std::lock_guard lock(frameLock);
    if (position >= 0 && static_cast<size_t>(position) < lightValues.size()) {
        return lightValues[static_cast<size_t>(position)];
    }
    return {};
}

void COstrevanUSBDevice::SetKeyNameMap(const std::map<int, int>& map) {
    keyNameMap = map;
}

void COstrevanUSBDevice::FadeReactiveKey(int position, int mode) {
    std::lock_guard lock(frameLock);
    ::FadeReactiveKey(reactive, position, mode);
}

void COstrevanUSBDevice::MarkActiveKeys() {
    std::lock_guard lock(frameLock);
    ::MarkActiveKeys(wave, reactive);
}

void COstrevanUSBDevice::RotateWaveBuffer(int towardsHigher) {
    std::lock_guard lock(frameLock);
    ::RotateWaveBuffer(wave, towardsHigher != 0, wave.size());
}

void COstrevanUSBDevice::ClearReactiveBuffers() {
    std::lock_guard lock(frameLock);
    ::ClearReactiveBuffers(reactive, wave);
}

void COstrevanUSBDevice::SetFunctionPage(int type) {
    functionPage = type;
    dui::CTabLayoutUI* functions = FunctionSwitch();
    dui::CTabLayoutUI* keyFunctions = KeyFunctionSwitch();
    if (functions == nullptr || keyFunctions == nullptr) {
        return;
    }
    const bool wiredKind = deviceKind == kKindKeyboard || deviceKind == kKindMouse;
    switch (type) {
        case 2:
        case 6:
            functions->SelectItem(0);
            keyFunctions->SelectItem(1);
            break;
        case 3:
        case 8:
            functions->SelectItem(1);
            break;
        case 5:
            functions->SelectItem(2);
            break;
        case 4:
            if (wiredKind) {
                functions->SelectItem(3);
                break;
            }
            [[fallthrough]];
        case 7:
            functions->SelectItem(0);
            keyFunctions->SelectItem(2);
            break;
        default:
            functions->SelectItem(0);
            keyFunctions->SelectItem(0);
            break;
    }
}

void COstrevanUSBDevice::SetLightingMode(const LightingState& state) {
    std::lock_guard lock(frameLock);
    lighting = state;
}

void COstrevanUSBDevice::SetAudioLighting(const AudioLightingSettings& settings) {
    audioLighting = settings;
}

AudioLightingSettings COstrevanUSBDevice::GetAudioLighting() {
    return audioLighting;
}

void COstrevanUSBDevice::SetKeyCount(int count) {
    keyCount = std::max(count, 0);
    keyControls.assign(static_cast<size_t>(keyCount), nullptr);
}

void COstrevanUSBDevice::SetLightCount(int count) {
    lightCount = std::max(count, 0);
    lightControls.assign(static_cast<size_t>(lightCount), nullptr);
    {
        std::lock_guard lock(lightRecordLock);
        lightRecords.assign(static_cast<size_t>(lightCount), LightListEntry{});
    }
    std::lock_guard lock(frameLock);
    lightValues.assign(static_cast<size_t>(lightCount), LightValue{});
}

void COstrevanUSBDevice::SetHasPower(int flag) {
    hasPower = flag;
    if (flag == 0) {
        powerQueryPaused.store(0);
    }
    if (powerControl == nullptr) {
        return;
    }
    if (dui::CControlUI* layout =
            powerControl->FindControl(QStringLiteral("device_power_Layout"))) {
        layout->SetVisible(flag != 0);
    }
}

void COstrevanUSBDevice::SetPowerControl(dui::CControlUI* control) {
    powerControl = control;
}

void COstrevanUSBDevice::SetIdentity(const UsbDeviceEntry& entry) {
    identity = entry;
    deviceKind = entry.deviceKind;
    interfaceRole = entry.interfaceRole;
}

void COstrevanUSBDevice::SetPowerQueryPaused(int flag) {
    if (hasPower != 0) {
        powerQueryPaused.store(flag);
    }
}

void COstrevanUSBDevice::SetLightControl(int flag) {
    const int before = frameOutputEnabled.exchange(flag != 0 ? 1 : 0);
    if (flag != 0 && before == 0) {
        ResendLighting();
    }
}

void COstrevanUSBDevice::SetHostLighting(int flag) {
    hostLighting.store(flag);
    if (flag != 0 && deviceKind == kKindKeyboard) {
        channel.EnterHostLighting();
    }
}

std::filesystem::path COstrevanUSBDevice::UserFolder() const {
    return DataFolders::DeviceDataFolder(familyName);
}

std::filesystem::path COstrevanUSBDevice::DefaultFolder() const {
    return DataFolders::DefaultDataFolder();
}

std::filesystem::path COstrevanUSBDevice::DefaultProfileFile() const {
    return DataFolders::DefaultProfileFile(familyName);
}

std::filesystem::path COstrevanUSBDevice::ProfileFile() const {
    return UserFolder() / (profileName + ".Json");
}

std::filesystem::path COstrevanUSBDevice::LightLibraryFile() const {
    return UserFolder() / (lightName + ".config");
}

std::filesystem::path COstrevanUSBDevice::MacroLibraryFile() const {
    return UserFolder() / "macro.config";
}

std::mutex& COstrevanUSBDevice::NotifyLock(int linkType) {
    return linkType == kLinkReceiver ? notifyReceiverLock : notifyChannel.TransferLock();
}

dui::CControlUI* COstrevanUSBDevice::KeyControl(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= keyControls.size()) {
        return nullptr;
    }
    return keyControls[static_cast<size_t>(position)];
}

dui::CControlUI* COstrevanUSBDevice::LightControl(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= lightControls.size()) {
        return nullptr;
    }
    return lightControls[static_cast<size_t>(position)];
}

LightingState COstrevanUSBDevice::Lighting() const {
    std::lock_guard lock(frameLock);
    return lighting;
}

std::vector<LightValue> COstrevanUSBDevice::FrameCopy() const {
    std::lock_guard lock(frameLock);
    return lightValues;
}

dui::CTabLayoutUI* COstrevanUSBDevice::FunctionSwitch() {
    if (functionSwitch == nullptr) {
        functionSwitch =
            dynamic_cast<dui::CTabLayoutUI*>(FindControl(QStringLiteral("device_function_switch")));
    }
    return functionSwitch;
}

dui::CTabLayoutUI* COstrevanUSBDevice::KeyFunctionSwitch() {
    if (keyFunctionSwitch == nullptr) {
        keyFunctionSwitch = dynamic_cast<dui::CTabLayoutUI*>(
            FindControl(QStringLiteral("device_key_function_switch")));
    }
    return keyFunctionSwitch;
}
