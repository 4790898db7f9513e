#pragma once
// The program's one top-level window: the device selector and the selected device's page, the
// tray icon, the worker-thread table, and the router of every notification of its layout and
// every message sent to the program.

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dui/CTrayIcon.h"
#include "dui/WindowImplBase.h"
#include "hid/DeviceGrabThread.h"
#include "hid/DeviceList.h"
#include "hid/HidBackend.h"
#include "hid/UsbDeviceTables.h"
#include "lighting/AudioStyleFile.h"
#include "platform/WorkerSlots.h"
#include "ui/DeviceGrabSink.h"
#include "ui/IDeviceHost.h"
#include "ui/PowerBroadcast.h"
#include "ui/SkinObserver.h"

class CDeviceOptionUI;
class COstrevanKeyboardDevice;
struct ProfilePanelServices;
class DeviceConnector;
class PowerEvents;
class SynchronisedLighting;

namespace mainwnd {
// Private messages besides discovery's (3090, 3091, 3331).
constexpr dui::UINT kMsgLanguageChanged = 3089;
constexpr dui::UINT kMsgShowSettings = 3093;
constexpr dui::UINT kMsgClearUpdateBadge = 3094;
constexpr dui::UINT kMsgTray = dui::WM_USER + 1;
// The grab thread's first scan is done: the product message, except after a start in the tray.
constexpr dui::UINT kMsgFirstScan = dui::WM_USER + 2;
// Worker slots with a fixed owner.
constexpr std::size_t kSlotGrab = 0;
// The messages exchanged with other programs, registered at start-up in this order: settings
// forward, light status, light control, report request, audio process.
constexpr std::array<const char*, 5> kInterProcessMessages{
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}", "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}"};
}  // namespace mainwnd

class CMainWnd : public dui::WindowImplBase, public IDeviceHost, public SkinChangeReceiver {
public:
    // A layout DPI chosen from the monitor: big monitors get 144, the rest 96.
    static int DpiForMonitor(QSize monitor);
    // The number of the registered `ProductMessage`.
    static dui::UINT ProductMessage();
    // The device page a layout tag names (keyboard, mouse, mouse pad, headset), or null.
    static dui::CControlUI* CreateFamilyPage(const QString& tag);

    CMainWnd();
    ~CMainWnd() override;

    QString GetSkinFile() override { return QStringLiteral("XML_MAIN"); }
    QString GetWindowClassName() const override { return QStringLiteral("MainWnd"); }
    void InitWindow() override;
    void Notify(dui::TNotifyUI& msg) override;
    // Clicks are routed in Notify: the base's default would close the window.
    void OnClick(dui::TNotifyUI& /*msg*/) override {}
    LRESULT HandleCustomMessage(dui::UINT message, WPARAM wParam, LPARAM lParam,
                                bool& handled) override;
    dui::CControlUI* CreateControl(const QString& className) override;

    // Where the grab thread looks for devices; before Create. Default: hidraw and the
    // simulated products.
    void SetHidBackend(IHidBackend& backend);
    // How often the grab thread scans; before Create. Shorter than its own 100 ms only for
    // tests and benchmarks that plug products in and out many times.
    void SetScanInterval(std::chrono::milliseconds interval) { m_scanInterval = interval; }
    // A thread the window starts in `slot` when its layout is up ("windowinit"), in place of
    // the slot's own (slot 0: the grab thread). Before Create.
    void SetWorker(std::size_t slot, WorkerSlots::Body body);
    WorkerSlots& Workers() { return m_workers; }
    // "deng_same_mode" and the thread that animates the devices taking part.
    SynchronisedLighting& SyncLighting() { return *m_sync; }
    DeviceList& GetDeviceList() { return m_deviceList; }
    // Where sleep and wake are announced; before Create. Without one the window never hears
    // of them.
    void SetPowerEvents(PowerEvents& events) { m_powerEvents = &events; }
    // The `suspended state` flag: 1 while the system is awake.
    int SuspendedState() const { return m_power.SuspendedState(); }
    // The light-control flag: 1 while this program drives the device lighting.
    int LightControl() const { return m_lightControl; }
    // Sets the light-control flag (0 or 1), passes it to the devices, shows it on
    // "control_light_status" and tells the status listener.
    void SetLightControl(int flag);
    // "music_setting_btn": the music window, modal; a confirmed set becomes the window's, is
    // saved to "AudioFile.json" and sent to the audio companion. Nothing while it is open.
    void OpenMusicWindow();
    const AudioStyleSet& AudioStyles() const { return m_audioStyles; }
    // Where the chosen style's colour levels go (SendStyleColour): the audio companion.
    void SetStyleColourSink(std::function<void(const AudioStyleSet&)> sink);
    QWidget* MusicWindow() const { return m_childWindows[kChildMusic]; }
    // Told every new light-control flag, for the programs that follow it.
    void SetLightStatusListener(std::function<void(int flag)> listener) {
        m_lightStatusListener = std::move(listener);
    }
    // Called once the window has stopped everything it ran, to end the program.
    void SetOnExit(std::function<void()> onExit) { m_onExit = std::move(onExit); }
    // The tray menu's "exit": hides, stops every worker slot, closes the window.
    void Exit();

    // Selector.
    COstrevanUSBDevice* SelectedDevice();
    std::vector<CDeviceOptionUI*> SelectorItems() const;
    int SelectorIndexOf(const COstrevanUSBDevice* device) const;
    void ShowSelectorItem(int index, bool show, bool select);
    // Index of the first shown item (-1 when none) and how many are shown.
    std::pair<int, int> FindFirstShownItem() const;
    void SelectPreviousItem();
    void SelectNextItem();
    // Shows "No_device_Link" when no item has a device on show.
    void UpdateNoDeviceLink();

    void BringToFront();
    void ToggleFromTray();
    bool HasTrayIcon() const { return m_tray.IsCreated(); }
    void RelayoutForDpi();
    void CloseChildWindows();
    int CurrentDpi() const { return m_dpi; }

    // Language: switches every window to language `index` of "Language.config", rebuilds the
    // font table, keeps the choice and tells the open child windows (3089). The current index
    // does nothing.
    void ApplyLanguage(int index);
    int LanguageIndex() const { return m_languageIndex; }
    // The settings window, docked at the top-right corner or centred; nothing while it is open.
    void ShowSettingsWindow(bool centred);
    void ShowAboutWindow();
    // The background and look picker under "skinbtn".
    void ShowSkinFrame();
    QWidget* SettingsWindow() const { return m_childWindows[kChildSettings]; }
    QWidget* AboutWindow() const { return m_childWindows[kChildAbout]; }
    // A start with --hidden: stays in the tray (minimised without one) until the user asks.
    void StartHidden();
    // The skin change broadcast: the background of "root".
    int32_t HandlePayload(const SkinChangedParam& payload) override;
    bool IsShownOnScreen() const { return isVisible() && !isMinimized(); }

    // IDeviceHost.
    COstrevanUSBDevice* CreateFamilyDevice(const UsbDeviceEntry& entry, int optionRow) override;
    std::vector<COstrevanUSBDevice*> Devices() const override;
    bool HasSelectorItem(const COstrevanUSBDevice* device) const override;
    void ShowSelectorItem(COstrevanUSBDevice* device, bool visible, bool select) override;
    void HideSelectorItem(COstrevanUSBDevice* device) override;
    int CountShownItems() const override { return FindFirstShownItem().second; }
    void StartDeviceClock(COstrevanUSBDevice* device) override;
    void StopDeviceClock(COstrevanUSBDevice* device) override;
    void ConnectThroughReceiver(COstrevanUSBDevice* device) override;
    void SendReachable(int familyIndex, int reachable) override;
    void CloseSettingsWindow() override;
    void TellOpenFailure(const std::string& path, const std::string& problem) override;
    void RefreshDeviceDisplay() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Active or under the pointer: the devices redraw their pictures only then.
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Selects the nearest shown item `step` places from the selected one, in that direction.
    void SelectShownNeighbour(int step);
    // Hides item `index`; when it was selected, the first other shown item is selected instead.
    void HideItemAt(int index);
    void OnWindowInit();
    void OnClickNotify(dui::TNotifyUI& msg);
    void OnSelectChanged(dui::TNotifyUI& msg);
    // The chosen music style's levels on every page's "R/G/B_light_slider".
    void ShowStyleLevels();
    // A level slider moved: the chosen style's level, shown, sent and, once let go, saved.
    void OnStyleLevelSlider(dui::TNotifyUI& msg, int channel);
    void OnDeviceSelected();
    void OnReachable(int familyIndex, bool reachable);
    // The system goes to sleep (4) or has woken (18).
    void OnPowerBroadcast(WPARAM event);
    // The light-control flag to every mouse, mouse pad and keyboard.
    void PassLightControl(int flag);
    // The device messages (arrival, loss, reachability) the window handles.
    bool HandleDeviceMessage(dui::UINT message, WPARAM wParam, LPARAM lParam);
    void OnTrayMessage(LPARAM lParam);
    void OpenTrayMenu();
    void OnMenuCommand(WPARAM wParam);
    void HideToTray();
    // Where a hidden start waits: the tray, or minimised where the desktop has none.
    void ShowHiddenStart();
    // The close button and the window manager's close: into the tray, or, where the desktop
    // has no notification area, the end of the program.
    void CloseToTray();
    void PausePowerQueries(bool paused);
    void LoadLanguageChoice();
    // Tells the user once, at start, when the data folder cannot be written.
    void WarnIfDataFolderCannotBeWritten();
    void RestoreSkin();
    std::vector<ComponentEntry> GatherComponents();
    void FlashTopmost();
    void SetHover(int hover);
    void RunGrabThread(std::stop_token stop);
    void SetDeviceFunctionPage(COstrevanUSBDevice* device, int tab);
    // The keyboard page's messages, confirmations and file dialogs open over this window.
    void ConnectPageDialogs(COstrevanKeyboardDevice& keyboard);
    // The profile control's confirmations, messages and file dialogs, as every page has them.
    ProfilePanelServices ProfileServices();
    // The selector item of the device of a device option table row, or -1.
    int ItemIndexOfFamily(int familyIndex) const;

    std::array<dui::CControlUI*, 9> m_buttons{};
    WorkerSlots m_workers;
    std::array<WorkerSlots::Body, WorkerSlots::kSlotCount> m_pendingWorkers;
    dui::CTrayIcon m_tray;
    IHidBackend* m_backend;
    std::chrono::milliseconds m_scanInterval = DeviceGrabThread::kPollInterval;
    DeviceList m_deviceList;
    std::unique_ptr<DeviceConnector> m_connector;
    DeviceGrabSink m_grabSink;
    // Device objects per family: mice, keyboards, mouse pads, headsets, and one kept empty.
    std::array<std::vector<COstrevanUSBDevice*>, 5> m_families;
    int m_selectedItem = -1;
    std::function<void()> m_onExit;
    int m_lightControl = 1;
    std::function<void(int)> m_lightStatusListener;
    std::unique_ptr<SynchronisedLighting> m_sync;
    AudioStyleSet m_audioStyles;
    std::function<void(const AudioStyleSet&)> m_styleColourSink;
    PowerBroadcast m_power;
    PowerEvents* m_powerEvents = nullptr;
    int m_active = 0;
    int m_hover = 0;
    bool m_displayChanged = false;
    int m_dpi = 96;
    enum ChildWindow { kChildSettings, kChildAbout, kChildPalette, kChildMusic };
    std::array<QPointer<QWidget>, 4> m_childWindows;
    int m_languageIndex = -1;
    // Started hidden and not yet shown by the user: arriving devices do not pop the window up.
    bool m_startedHidden = false;
    bool m_exiting = false;
    // The profile new device objects start with; the profile panel changes it.
    std::string m_profileName;
};
