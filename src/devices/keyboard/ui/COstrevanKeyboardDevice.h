#pragma once
// The keyboard's device object: the root of the keyboard page and the owner of the keyboard's
// command channel, profile, lighting and threads. It binds the page and hands every operation to
// the keyboard's device logic (KeyboardController) and lighting (KeyboardLighting); what the
// keyboard's threads report reaches the page through the object's own message queue.

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "devices/keyboard/KeyboardController.h"
#include "devices/keyboard/KeyboardKeyFlow.h"
#include "devices/keyboard/KeyboardPowerQuery.h"
#include "lighting/KeyboardLighting.h"
#include "lighting/LightEffectItems.h"
#include "lighting/LightThread.h"
#include "lighting/TickSource.h"
#include "profiles/CKeyboardProfiledata.h"
#include "protocol/COstrevanUSBDevice.h"

class CMacroControlUI;
class DeviceProfilePanel;
struct MacroEditorHost;
class SingleKeyCapture;
struct ProfilePanelServices;
class KeyboardKeySetPanel;
class CLightControlUI;
class CAudioLightingPanel;
class WindowMessageQueue;

class COstrevanKeyboardDevice : public COstrevanUSBDevice {
public:
    // The selector item's timer that runs OnReconnected, and its delay after a keyboard event.
    static constexpr unsigned kTimerReconnect = 1002;
    static constexpr unsigned kReconnectDelayMs = 50;
    // Keyboard battery result to the main window; wParam is status byte 4.
    static constexpr unsigned kMsgBatteryResult = 3329;
    // The key position whose control only the lighting page offers.
    static constexpr int kFnKeyPosition = 110;

    COstrevanKeyboardDevice();
    ~COstrevanKeyboardDevice() override;

    QString GetClass() const override { return QStringLiteral("OstrevanKeyboardDevice"); }
    // The lighting controls of the page notify here.
    void Notify(dui::TNotifyUI& msg) override;

    void InitDevicePage() override;
    int ApplyLightingProfile() override;
    void PresentFrame() override;
    bool WantsLiveFrames() const override { return liveFrames.load(); }
    void SetLightValue(int position, LightValue value) override;
    LightValue GetLightValue(int position) const override;
    void SetLightingMode(const LightingState& state) override;
    void SetAudioLighting(const AudioLightingSettings& settings) override;
    void FeedAudioSpectrum(std::span<const uint8_t> spectrum) override;
    void FeedAudioLevels(std::span<const int32_t> levels) override;

    void OnConnected() override;
    void OnReconnected() override;
    // Safe on any thread: the result is shown from the device's queue on the UI thread.
    void QueryPower() override;
    int IsLinked() override;

    int LoadProfile() override;
    void RefreshPage() override;
    void RestoreDefaultProfile() override;
    void LoadMacroAndLightLists() override;
    void ValidateMacroAssignments() override;
    int UploadKeyTable() override;
    int UploadStoredKeyTable() override;
    int UploadKeyTableSecond() override;
    int UploadStoredKeyTableSecond() override;
    int UploadMacros() override;
    int WriteSystemSettings() override;
    void ResendLighting() override;
    void SetFunctionPage(int type) override;
    void SetProfilePaths() override;
    std::string GetProfilePath() const override;
    void SaveProfile() override;

    void StartSyncThread(int linkType) override;
    void StopSyncThread(int linkType) override;

    // An audio colour choice of the user: stored in the profile ("AudioLightInfo"), saved and
    // drawn by the keyboard's audio effect.
    void ChangeAudioLighting(const AudioLightInfo& info);
    // A lighting choice of the user: taken by the lighting, stored in the profile, saved and
    // written to the keyboard.
    void ChangeLighting(const LightingState& state);
    // In the custom-colour effect: the key position takes the single colour, kept in the
    // profile and written as the custom page. False when nothing was painted.
    bool PaintKey(int position);
    // Every key of the custom page the single colour (on) or dark (off).
    void PaintAllKeys(bool on);
    CLightControlUI& LightingPanel() { return *lightingPanel; }
    // The colour palette, modal, from the colour swatch; a confirmed colour (or the seven
    // colours) becomes the lighting's. A second open while it is up does nothing.
    void OpenPalette();
    // System settings chosen on the page: stored in the profile, saved and written to the
    // keyboard (repeat rate and delay stay in the profile only).
    void ChangeSystemStages(const KeyboardSystemStages& stages);
    KeyboardSystemStages SystemStages() const { return controller->SystemStages(); }
    // Names of the user light effects of the keyboard's family, from the light library.
    const std::vector<std::string>& UserEffectNames() const { return userEffectNames; }

    // The profile with this identifier becomes this keyboard's: loaded, shown, and written to
    // the keyboard with its settings, macros and keys. `reportMacros` shows the message for a
    // non-zero macro upload result before the key table goes out.
    KeyboardFlowResult ApplyProfile(const std::string& identifier,
                                    const std::function<void(int)>& reportMacros);
    // Save and send: macros, key table, profile saved, page refreshed.
    KeyboardFlowResult SendKeyAssignments(const std::function<void(int)>& reportMacros);

    // The key being edited on the key page: shown in the key panel and marked on the picture.
    void SelectEditedKey(int key) override;
    // Captions, tooltips and changed-key marks of the picture from the profile's key list.
    void RefreshKeyDisplay();
    // After a language change: the picture's captions and tooltips and the key panel's names
    // in the new language.
    void RebuildKeyNames() override;
    // Where the page's messages go: the translated text of a language key, or a text as it is.
    // Without one they go to the debug log.
    void SetMessageSink(std::function<void(const QString& text)> sink) {
        messageSink = std::move(sink);
    }
    // The message of a non-zero macro upload result.
    void ReportMacroResult(int result);
    KeyboardKeySetPanel& KeySetPanel() { return *keySetPanel; }
    // The macro editor of the page; null when the layout has none.
    CMacroControlUI* MacroEditor() { return macroEditor; }
    // Questions, messages and file dialogs of the macro editor (the page supplies the rest).
    void SetMacroDialogs(const MacroEditorHost& dialogs);
    // The desktop capture that runs while the key edit has the focus.
    SingleKeyCapture& KeyCapture();
    DeviceProfilePanel& ProfilePanel() { return *profilePanel; }
    // Confirmations, messages and file dialogs of the profile controls.
    void SetProfileServices(ProfilePanelServices services);
    // "default_btn": the keyboard's factory settings into the active profile, then its key
    // assignments and every other setting to the keyboard.
    void RestoreFactorySettings();

    // Stops a running light thread and starts it again.
    void StartLightThread();
    void StopLightThread();
    bool LightThreadRunning() const { return lightThread.Running(); }

    KeyboardController& Controller() { return *controller; }
    KeyboardLighting& LightingEngine() { return keyboardLighting; }
    CKeyboardProfiledata& Profile() { return profile; }
    // The macro names of the library, in index order, as of the last LoadMacroAndLightLists.
    const std::vector<std::string>& MacroNames() const { return macroNames; }

private:
    class EventPoster;

    LRESULT OnQueuedMessage(unsigned message, WPARAM wParam, LPARAM lParam);
    void OnKeyboardEvent(int kind);
    void ShowPowerStatus(const KeyboardStatusBlock& status);
    // The base object's copy of the lighting follows the keyboard's.
    void SyncLightingCopy();
    void ShowSystemStages();
    // The profile list's current profile becomes the one this object loads.
    void TakeCurrentListProfile();
    // Takes what the loaded profile holds: lighting, user effect, key list, system settings.
    void UseLoadedProfile();
    // The steps of the user effect the lighting selects go to the light thread.
    void LoadEffectSteps();
    // The effect numbers of the built-in list and the user effects now loaded.
    LightEffectItems EffectItems() const;
    size_t MacroCount() const;
    bool OwnsControl(const dui::CControlUI* control) const;
    // The key page's notifications; false when `msg` is none of its own.
    bool OnKeyPageNotify(const dui::TNotifyUI& msg);
    // Clicks and drags on the picture in the custom-colour effect paint keys; false for other
    // notifications.
    bool OnPaintNotify(const dui::TNotifyUI& msg);
    // The panel's function becomes the edited key's, in the profile and on the picture.
    void ApplyEditedKey(KeyFunction function);
    void OnKeyCaptured(size_t row);
    // The macro editor bound to the page: its folder, its names and what it tells the page.
    void BindMacroEditor();
    void ConnectMacroEditor();
    // The key edit's focus starts and ends the desktop key capture.
    void OnKeyEditFocus(const dui::TNotifyUI& msg);
    // Before a macro goes: every profile's keys stop playing it; false when one cannot be
    // rewritten.
    bool ForgetMacro(int index);
    // The repeat rate slider, delay options and their reset; false for other notifications.
    bool OnRepeatNotify(const dui::TNotifyUI& msg);
    void ShowRepeatDelay(uint16_t delay);

    SystemTickSource ticks;
    KeyboardLighting keyboardLighting{ticks};
    CKeyboardProfiledata profile;
    std::unique_ptr<WindowMessageQueue> queue;
    // Declared before the controller: it outlives both consumer interfaces.
    std::unique_ptr<EventPoster> poster;
    std::unique_ptr<KeyboardController> controller;
    std::unique_ptr<CLightControlUI> lightingPanel;
    std::unique_ptr<CAudioLightingPanel> audioPanel;  // the lighting tab's audio colour page
    bool paletteOpen = false;
    std::unique_ptr<KeyboardKeySetPanel> keySetPanel;
    std::unique_ptr<DeviceProfilePanel> profilePanel;
    std::function<void(const QString&)> messageSink;
    std::vector<std::string> userEffectNames;
    // What the effect combo lists now.
    struct ComboEffects {
        std::vector<std::string> builtIns;
        std::vector<int> visible;
        std::vector<std::string> userEffects;
    } comboEffects;
    bool showing = false;  // the page is being filled from the state: no change to act on
    LightThread lightThread;
    // The light thread computes frames only while something takes them: the picture on the
    // lighting tab is on screen, or the mode streams them to the keyboard.
    std::atomic<bool> liveFrames{true};
    std::vector<std::string> macroNames;
    CMacroControlUI* macroEditor = nullptr;  // a control of the page
    std::unique_ptr<MacroEditorHost> macroDialogs;
    std::unique_ptr<SingleKeyCapture> keyCapture;
    bool activeKeysForgotMacro = false;  // the last ForgetMacro changed the active profile
};
