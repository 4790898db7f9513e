#pragma once
// The headset's device object: the root of the headset page and the owner of the headset's
// command channel, profile and audio side. The page's controls are bound by name; every change
// goes through the headset settings (audio back end and profile), and the light frames go to the
// headset as light reports.

#include <functional>
#include <memory>

#include "devices/headset/HeadsetAudio.h"
#include "devices/headset/HeadsetLightEngine.h"
#include "devices/headset/HeadsetLightOutput.h"
#include "devices/headset/HeadsetSettings.h"
#include "devices/mouse/MousePadController.h"
#include "lighting/LightThread.h"
#include "profiles/CRi6533Profiledata.h"
#include "protocol/COstrevanUSBDevice.h"

namespace dui {
class CSliderUI;
}
class CLightControlUI;
class DeviceProfilePanel;
struct ProfilePanelServices;

class COstrevanRI6533Device : public COstrevanUSBDevice {
public:
    COstrevanRI6533Device();
    ~COstrevanRI6533Device() override;

    QString GetClass() const override { return QStringLiteral("OstrevanRI6533Device"); }
    void Notify(dui::TNotifyUI& msg) override;
    // The profile's lighting goes to the headset (on the light thread).
    void OnConnected() override;

    // Binds the page, starts the audio side once, loads the profile and shows it.
    void InitDevicePage() override;
    // Paints the page's lights and sends the frame to the headset while software lighting runs.
    void PresentFrame() override;

    int LoadProfile() override;
    void RefreshPage() override;
    void SetProfilePaths() override;
    std::string GetProfilePath() const override;
    void SaveProfile() override;

    // Where the page's messages go (language keys); without one, to the debug log.
    void SetMessageSink(std::function<void(const QString& key)> sink) {
        messageSink = std::move(sink);
    }
    // The light thread renders the profile's lighting; PresentFrame sends each new frame.
    void StartLightThread();
    void StopLightThread();
    // A lighting choice (the user's or the synchronised lighting's): kept in the profile, saved,
    // shown on the page and rendered from now on.
    void ChangeLighting(const LightingState& state);

    // The profile control's confirmations, messages and file dialogs.
    void SetProfileServices(ProfilePanelServices services);
    DeviceProfilePanel& ProfilePanel() { return *profilePanel; }
    // The profile named by `profileName` is loaded, shown, heard and lit.
    void ApplyCurrentProfile();

    HeadsetSettings& Settings() { return settings; }
    HeadsetAudio& Audio() { return audio; }
    CRi6533Profiledata& Profile() { return profile; }

private:
    bool OwnsControl(const dui::CControlUI* control) const;
    // The profile control, when the page has one: the headset's profile list, its current
    // profile the one this object loads.
    void BindProfilePanel();
    bool OnEqualiserNotify(const dui::TNotifyUI& msg);
    bool OnLevelNotify(const dui::TNotifyUI& msg);
    bool OnVoiceNotify(const dui::TNotifyUI& msg);
    void SaveCustomPreset();
    void LoadEffectList();
    // Light thread: sends the pending effect settings; the headset's own bytes are kept.
    void WritePendingBlock();
    void ShowEqualiser();
    void ShowLevels();
    void ShowVoice();
    void ShowLevel(const char* prefix, const HeadsetLevel& level, bool on, bool supported);
    void ShowBandValue(int band, int value);
    HeadsetAudio::Bands SliderBands() const;
    void TellUser(const char* key);
    template <typename T>
    T* Find(const QString& name) const;

    HeadsetAudio audio;
    CRi6533Profiledata profile;
    HeadsetSettings settings{audio, profile};
    HeadsetLightOutput lightOutput{channel};
    std::function<void(const QString&)> messageSink;
    std::unique_ptr<CLightControlUI> lightingPanel;
    std::unique_ptr<DeviceProfilePanel> profilePanel;
    bool audioStarted = false;
    // Guarded by frameLock: the engine runs on the light thread, its lighting is set on the UI
    // thread; `frameReady` tells PresentFrame that a frame was rendered since it last sent one.
    HeadsetLightEngine lightEngine;
    bool frameReady = false;
    // The headset keeps its effect settings in a block laid out as the mouse pad's; it is read
    // once and written whenever the lighting changed, on the light thread.
    std::optional<MousePadController> lightingBlock;
    bool blockWritePending = false;  // guarded by frameLock
    LightInfo blockLight;            // guarded by frameLock
    LightThread lightThread;         // last: it runs on the members above
    bool showing = false;            // the page is being filled from the state: no change to act on
};
