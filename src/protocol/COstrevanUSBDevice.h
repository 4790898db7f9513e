#pragma once
// The device object every product family extends: at once the root of the family's page and
// the owner of its command channel, lighting state and per-device files. The base class binds
// the page's key and light buttons, runs the software frames all families share and answers
// every family operation with a neutral default.

#include <json/value.h>

#include <QPointer>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "dui/CContainerUI.h"
#include "dui/CNotifyPump.h"
#include "dui/CPaintManagerUI.h"
#include "hid/UsbDeviceTables.h"
#include "lighting/LightingTypes.h"
#include "lighting/SharedFrames.h"
#include "profiles/ProfileRecords.h"
#include "protocol/CCommandChannel.h"
#include "protocol/ILightIndicator.h"

class WindowMessageQueue;

namespace dui {
class CTabLayoutUI;
}

// CNotifyPump is already an INotifyUI here, so naming INotifyUI again as a base would only make
// the conversion to it ambiguous.
class COstrevanUSBDevice : public dui::CHorizontalLayoutUI, public dui::CNotifyPump {
public:
    static constexpr int kReactiveSize = 170;
    static constexpr int kWaveSize = 23;

    COstrevanUSBDevice();
    ~COstrevanUSBDevice() override;

    QString GetClass() const override { return QStringLiteral("OstrevanUSBDevice"); }

    // Page binding and lighting frames. The frame operations may run on a worker thread; they
    // touch only `lightValues` (under its lock) and the effect state.
    virtual void InitDevicePage();
    virtual int ApplyLightingProfile();
    virtual void FrameBreathingColours();
    virtual void FrameBreathingFour();
    virtual void FrameStatic();
    virtual void FrameSpectrum();
    virtual void FrameBlinkColours(uint32_t nowMs);
    virtual void FrameBlinkFour(uint32_t nowMs);
    virtual void FrameOff();
    // UI thread: paints each visible light control with its current value.
    virtual void PresentFrame();
    // UI thread, after PresentFrame: whether the next frame is wanted soon (a picture shows it
    // or the device takes it). While not, the frame clock slows down to a check for change.
    virtual bool WantsLiveFrames() const { return true; }
    virtual void SetLightValue(int position, LightValue value);
    virtual LightValue GetLightValue(int position) const;

    // Connection and clock operations, called from the selector item's timers.
    virtual void OnConnected() {}
    virtual void OnReconnected() {}
    virtual void QueryPower() {}
    virtual int IsLinked() { return 1; }

    // Profile, key table and macro operations.
    virtual int LoadProfile() { return 0; }
    virtual void RefreshPage() {}
    virtual void ValidateMacroAssignments() {}
    virtual void RestoreDefaultProfile() {}
    virtual std::vector<std::string> ListMacros() { return {}; }
    virtual int UploadKeyTable() { return 0; }
    virtual int UploadStoredKeyTable() { return 0; }
    virtual int UploadStoredKeyTableSecond() { return 0; }
    virtual int UploadKeyTableSecond() { return 0; }
    virtual int UploadMacros() { return 0; }
    virtual int WriteSystemSettings() { return 0; }
    // The current lighting and settings to the device again; nothing while it is not open.
    virtual void ResendLighting() {}
    virtual void LoadMacroAndLightLists() {}
    virtual void SetKeyNameMap(const std::map<int, int>& map);
    // After a language change: the key names the page shows are built again.
    virtual void RebuildKeyNames() {}

    // Reactive and wave buffers of the software effects.
    virtual void FadeReactiveKey(int position, int mode);
    virtual void MarkActiveKeys();
    virtual void RotateWaveBuffer(int towardsHigher);
    virtual void ClearReactiveBuffers();

    virtual void SetFunctionPage(int type);
    virtual int GetFunctionPage() const { return functionPage; }
    virtual void SetProfilePaths() {}
    virtual std::string GetProfilePath() const { return {}; }
    virtual void SaveProfile() {}
    virtual void SetFamilyType(int type) { familyType = type; }
    virtual int GetFamilyType() const { return familyType; }
    virtual void SetLightingMode(const LightingState& state);
    virtual void SetAudioLighting(const AudioLightingSettings& settings);
    virtual AudioLightingSettings GetAudioLighting();
    virtual void SelectEditedKey(int key) { editedKey = key; }
    virtual void SelectEditedKeySecond(int key) { editedKeySecond = key; }
    virtual void FeedAudioSpectrum(std::span<const uint8_t> /*spectrum*/) {}
    // The audio companion's six 32-bit values; the keyboard's host colour (mode 30) is the first
    // three.
    virtual void FeedAudioLevels(std::span<const int32_t> /*levels*/) {}

    // The threads that read the consumer-control interface of one path (kLinkWired or
    // kLinkReceiver) once discovery has opened it in `notifyChannel`; the families that report
    // events start them. Stop must return only when the thread has ended.
    virtual void StartSyncThread(int /*linkType*/) {}
    virtual void StopSyncThread(int /*linkType*/) {}

    // Set up at creation, in this order, by discovery.
    void SetPageXml(const std::string& xml) { pageXml = xml; }
    void SetMainWindow(WindowMessageQueue* window) { mainWindow = window; }
    void SetKeyCount(int count);
    void SetLightCount(int count);
    void SetFamilyIndex(int index) { familyIndex = index; }
    void SetHasPower(int flag);
    void SetProfileName(const std::string& name) { profileName = name; }
    void SetFamilyName(const std::string& name) { familyName = name; }
    void SetPowerControl(dui::CControlUI* control);
    void SetIdentity(const UsbDeviceEntry& entry);
    void SetLightName(const std::string& name) { lightName = name; }
    // The selector item that is the device's clock; the device arms its deferred timers on it.
    void SetSelectorItem(dui::CControlUI* item) { selectorItem = item; }
    dui::CControlUI* SelectorItem() const { return selectorItem; }

    // Stored only when the device reports power, so a device without a battery never pauses.
    void SetPowerQueryPaused(int flag);
    // Turning it on for the wired keyboard hands the lights to the host.
    void SetHostLighting(int flag);
    void SetFrameOutputEnabled(int flag) { frameOutputEnabled.store(flag); }
    // The main window's light-control flag: while 0 the program drives no lighting (no frame
    // goes out); when it turns to 1 the device's current lighting and settings are written
    // again, as the device may have lost or been given other lighting in between.
    void SetLightControl(int flag);
    void SetWindowFocus(int flag) { windowFocus.store(flag); }

    // Per-device files.
    std::filesystem::path UserFolder() const;
    std::filesystem::path DefaultFolder() const;
    std::filesystem::path DefaultProfileFile() const;
    std::filesystem::path ProfileFile() const;
    std::filesystem::path LightLibraryFile() const;
    std::filesystem::path MacroLibraryFile() const;

    CCommandChannel& Channel() { return channel; }
    CCommandChannel& NotifyChannel() { return notifyChannel; }
    // The locks of `notifyChannel`'s two consumer interfaces: cable and receiver.
    std::mutex& NotifyLock(int linkType);
    const UsbDeviceEntry& Identity() const { return identity; }
    int DeviceKind() const { return deviceKind; }
    int InterfaceRole() const { return interfaceRole; }
    int FamilyIndex() const { return familyIndex; }
    int KeyCount() const { return keyCount; }
    int LightCount() const { return lightCount; }
    int HasPower() const { return hasPower; }
    int PowerQueryPaused() const { return powerQueryPaused.load(); }
    int HostLighting() const { return hostLighting.load(); }
    int FrameOutputEnabled() const { return frameOutputEnabled.load(); }
    int WindowFocus() const { return windowFocus.load(); }
    int EditedKey() const { return editedKey; }
    int EditedKeySecond() const { return editedKeySecond; }
    const std::string& PageXml() const { return pageXml; }
    const std::string& ProfileName() const { return profileName; }
    const std::string& LightName() const { return lightName; }
    const std::string& FamilyName() const { return familyName; }
    WindowMessageQueue* MainWindow() const { return mainWindow; }
    dui::CControlUI* KeyPanel() const { return keyPanel; }
    dui::CControlUI* PowerControl() const { return powerControl; }
    dui::CControlUI* KeyControl(int position) const;
    dui::CControlUI* LightControl(int position) const;
    LightingState Lighting() const;
    const std::array<uint8_t, kReactiveSize>& Reactive() const { return reactive; }
    const std::array<uint8_t, kWaveSize>& Wave() const { return wave; }

protected:
    // The decimal number after `prefix` (compared without case) in `name`, or -1 when the name
    // does not carry one.
    static int IndexAfterPrefix(const QString& name, const QString& prefix);
    // A copy of the current frame, taken under its lock.
    std::vector<LightValue> FrameCopy() const;
    dui::CTabLayoutUI* FunctionSwitch();
    dui::CTabLayoutUI* KeyFunctionSwitch();

    CCommandChannel channel;
    CCommandChannel notifyChannel;
    std::array<uint8_t, CCommandChannel::kDeviceInfoSize> deviceInfo{};
    std::string pageXml;
    std::string profileName;
    std::string lightName;
    std::string familyName;
    dui::CControlUI* keyPanel = nullptr;
    dui::CControlUI* powerControl = nullptr;
    dui::CTabLayoutUI* functionSwitch = nullptr;
    dui::CTabLayoutUI* keyFunctionSwitch = nullptr;
    WindowMessageQueue* mainWindow = nullptr;
    int deviceKind = 0;
    int interfaceRole = 0;
    int keyCount = 0;
    int lightCount = 0;
    int familyIndex = -1;
    int editedKey = -1;
    int editedKeySecond = -1;
    int functionPage = 1;
    std::vector<dui::CControlUI*> keyControls;
    std::vector<dui::CControlUI*> lightControls;
    // Key position -> device key-table index, one map per key table; the last set by
    // SetKeyNameMap.
    std::array<std::map<int, int>, 3> keyIndexMaps;
    std::map<int, int> keyNameMap;

    // `lightValues` and `lighting` are shared with the family's light thread.
    mutable std::mutex frameLock;
    std::vector<LightValue> lightValues;
    LightingState lighting;
    SharedEffectState effectState;

    Json::Value defaultLighting;
    Json::Value defaultLightingList;
    Json::Value defaultLightingStyles;

    std::mutex effectListLock;
    std::vector<LEDEffect> effectSteps;  // the selected user effect's steps
    int effectStepIndex = 0;
    int effectStepCount = 0;
    std::mutex lightRecordLock;
    std::vector<LightListEntry> lightRecords;  // the profile's per-position effect table

    std::atomic<int> hostLighting{0};
    std::atomic<int> frameOutputEnabled{1};
    std::atomic<int> windowFocus{1};
    std::array<uint8_t, kReactiveSize> reactive{};
    std::array<uint8_t, kWaveSize> wave{};
    std::vector<std::string> lightStyleNames;
    std::vector<int> lightStyleVisible;
    int hasPower = 0;
    std::atomic<int> powerQueryPaused{0};
    UsbDeviceEntry identity;
    int familyType = 0;
    AudioLightingSettings audioLighting;

private:
    QPointer<dui::CControlUI> selectorItem;
    std::mutex notifyReceiverLock;  // `notifyChannel`'s own transfer lock guards the cable one
};
