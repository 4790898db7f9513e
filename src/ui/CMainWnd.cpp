#include "ui/CMainWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include "app/LanguageList.h"
#include "app/SkinRecord.h"
#include "devices/headset/ui/COstrevanRI6533Device.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "devices/mouse/ui/COstrevanMouseDevice.h"
#include "devices/mouse/ui/COstrevanMousePadDevice.h"
#include "dui/CButtonUI.h"
#include "dui/CMenuWnd.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "hid/DefaultHidBackend.h"
#include "hid/DeviceGrabThread.h"
#include "lighting/ui/MusicWnd.h"
#include "lighting/ui/StyleLevelSliders.h"
#include "macros/ui/CMacroControlUI.h"
#include "macros/ui/CShootControlUI.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "platform/SettingsStore.h"
#include "platform/qt/RegisteredMessage.h"
#include "profiles/ui/DeviceProfilePanel.h"
#include "protocol/COstrevanUSBDevice.h"
#include "ui/CAboutWnd.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CMsgWnd.h"
#include "ui/CSetWnd.h"
#include "ui/CSkinFrame.h"
#include "ui/DeviceClockAdapter.h"
#include "ui/DeviceConnector.h"
#include "ui/DeviceControls.h"
#include "ui/FontTable.h"
#include "ui/PowerEvents.h"
#include "ui/SplitIndexedName.h"
#include "ui/SynchronisedLighting.h"

using dui::CControlUI;
using dui::CTabLayoutUI;
using dui::TNotifyUI;
using dui::UINT;

namespace {

constexpr std::array<const char*, 9> kWindowButtons{"closebtn", "maxbtn",       "restorebtn",
                                                    "minbtn",   "skinbtn",      "gamemodebtn",
                                                    "cloudbtn", "smarteyesbtn", "setbtn"};
enum ButtonIndex { kClose, kMax, kRestore, kMin, kSkin, kGameMode, kCloud, kSmartEyes, kSet };

constexpr int kLayoutWidth = 1000;
constexpr int kLayoutHeight = 640;
constexpr int kTimerRelayoutMs = 100;  // 1011
constexpr int kTimerTrayMenuMs = 10;   // 1032
constexpr int kTopmostFlashMs = 10;
constexpr UINT kTrayMenuAlignment = dui::eMenuAlignment_Left | dui::eMenuAlignment_Top;
// The face of every font of the table, whatever the language.
constexpr const char* kFontFace = "Arial";
// Where the docked settings window sits from the main window's top-right corner (96 DPI).
constexpr int kSettingsDockRight = 30;
constexpr int kSettingsDockTop = 60;
constexpr int kAboutWidth = 420;
constexpr int kAboutHeight = 260;

bool IsDevicePageTab(const QString& name, int& tab) {
    static const std::array<const char*, 8> kTabs{
        "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
        "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (name == QLatin1String(kTabs[i])) {
            tab = static_cast<int>(i) + 1;
            return true;
        }
    }
    return false;
}

// A keyboard's system-setting options: the chosen value goes into its profile and to the
// keyboard. False when the control is not one of them.
bool ApplyKeyboardSystemSetting(COstrevanKeyboardDevice& keyboard, dui::CControlUI& sender) {
    constexpr int kPollingRates = 4;
    auto* option = dynamic_cast<dui::COptionUI*>(&sender);
    if (option == nullptr) {
        return false;
    }
    const QString name = sender.GetName();
    const uint16_t on = option->IsSelected() ? 1 : 0;
    KeyboardSystemStages stages = keyboard.SystemStages();
    if (name == QLatin1String("winlockflag_option")) {
        stages.WinFlag = on;
    } else if (name == QLatin1String("wflag_option")) {
        stages.WFlag = on;
    } else if (name == QLatin1String("6flag_option")) {
        stages.Key6Flag = on;
    } else if (const auto split = SplitIndexedName(name);
               split && split->prefix == QLatin1String("polling_rate_option_")) {
        // The option being cleared by its group's new choice changes nothing.
        if (on == 0 || split->index < 0 || split->index >= kPollingRates) {
            return true;
        }
        stages.PollingRate = static_cast<uint16_t>(split->index);
    } else {
        return false;
    }
    keyboard.ChangeSystemStages(stages);
    return true;
}

}  // namespace

int CMainWnd::DpiForMonitor(QSize monitor) {
    return monitor.width() > 1500 && monitor.height() > 960 ? 144 : 96;
}

UINT CMainWnd::ProductMessage() {
    static const UINT number = RegisterWindowMessage(kProductMessageName);
    return number;
}

CMainWnd::CMainWnd()
    : m_backend(&DefaultHidBackend()),
      m_connector(std::make_unique<DeviceConnector>(*this, m_deviceList, DefaultHidBackend())),
      m_grabSink(GetMessageQueue(), mainwnd::kMsgFirstScan),
      m_sync(std::make_unique<SynchronisedLighting>()) {}

CMainWnd::~CMainWnd() {
    m_exiting = true;
    CloseChildWindows();
    GetMessageQueue().Shutdown();
    m_workers.StopAll();
    // The items' queries use the device objects, which may go before their items.
    for (CDeviceOptionUI* item : SelectorItems()) {
        item->StopQueries();
    }
    m_tray.DeleteTrayIcon();
}

void CMainWnd::InitWindow() {
    dui::CResourceManager::GetInstance().LoadLanguage(QStringLiteral("lan_cn.xml"));
    SkinObserver().AddListener(this);
    // The window holds the keyboard focus until the user picks a text field: a caret blinking in
    // a field nobody chose would invite typing there and repaint it twice a second.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 0; i < kWindowButtons.size(); ++i) {
        m_buttons[i] = m_pm.FindControl(QLatin1String(kWindowButtons[i]));
    }
    const QString iconFile =
        dui::CPaintManagerUI::GetResourcePath() + QStringLiteral("common/logo.png");
    const QIcon icon(iconFile);
    SetIcon(icon);
    m_tray.CreateTrayIcon(this, icon, QString::fromLatin1(kProductMessageName), mainwnd::kMsgTray,
                          iconFile);
}

void CMainWnd::RunGrabThread(std::stop_token stop) {
    // The scan runs on the grab thread's own thread; this slot owns its lifetime, so stopping
    // the slot stops the scan.
    DeviceGrabThread grab(m_deviceList, m_grabSink, *m_backend, m_scanInterval);
    grab.Start();
    std::mutex lock;
    std::condition_variable_any stopped;
    std::unique_lock guard(lock);
    stopped.wait(guard, stop, [] { return false; });
    grab.Stop();
}

void CMainWnd::SetHidBackend(IHidBackend& backend) {
    m_backend = &backend;
    // The handlers ask the same backend whether an interface that did not open is still there.
    m_connector = std::make_unique<DeviceConnector>(*this, m_deviceList, backend);
}

void CMainWnd::SetWorker(std::size_t slot, WorkerSlots::Body body) {
    if (slot < m_pendingWorkers.size()) {
        m_pendingWorkers[slot] = std::move(body);
    }
}

void CMainWnd::LoadLanguageChoice() {
    const LanguageList languages(CSetWnd::LanguageConfigFile());
    ApplyLanguage(languages.IndexForStoredId(SettingsStore().Language()));
}

void CMainWnd::ApplyLanguage(int index) {
    if (index == m_languageIndex) {
        return;
    }
    const LanguageEntry language = LanguageList(CSetWnd::LanguageConfigFile()).At(index);
    dui::CPaintManagerUI::SetFontFallbacks(FallbackFacesFor(QString::fromStdString(language.name)));
    BuildFontTable(m_pm, QLatin1String(kFontFace));
    m_languageIndex = index;
    auto& resources = dui::CResourceManager::GetInstance();
    resources.SetLanguage(QString::fromStdString(language.name));
    // A language file that cannot be read keeps the texts shown so far: keys alone would leave
    // the user nothing to read.
    if (!resources.LoadLanguage(QString::fromStdString(language.file))) {
        DebugLog::Write("language file '" + language.file + "' could not be read");
        resources.LoadLanguage(QStringLiteral("lan_en.xml"));
    }
    resources.ReloadText();
    if (!SettingsStore().SetLanguage(static_cast<std::uint32_t>(language.id))) {
        DebugLog::Write("the language choice could not be stored");
    } else {
        DebugLog::Write("写成功！");
    }
    update();
    for (ChildWindow child : {kChildSettings, kChildAbout, kChildMusic}) {
        if (auto* window = dynamic_cast<dui::WindowImplBase*>(m_childWindows[child].data())) {
            window->SendMessage(mainwnd::kMsgLanguageChanged);
        }
    }
    m_pm.NeedUpdate();
}

void CMainWnd::RestoreSkin() {
    const SkinRecord record;
    const std::string look = record.Look();
    if (!look.empty() && !ApplyLookByName(QString::fromStdString(look), false)) {
        DebugLog::Write("main.ini names an unknown look: " + look);
    }
    if (const auto choice = record.Background()) {
        const bool colour = choice->kind == SkinChoice::Kind::Colour;
        const QString image = QString::fromStdString(choice->image);
        // A picture that has gone since leaves the layout's own background.
        if (colour || !m_pm.GetImage(image).isNull()) {
            HandlePayload({colour, choice->colour, image});
        }
    }
}

int32_t CMainWnd::HandlePayload(const SkinChangedParam& payload) {
    CControlUI* root = m_pm.FindControl(QStringLiteral("root"));
    if (root == nullptr) {
        return 1;
    }
    if (payload.colorFlag) {
        root->SetBkColor(payload.bkColor);
        root->SetBkImage(QString());
    } else {
        root->SetBkColor(0);
        root->SetBkImage(payload.bkImage);
    }
    update();
    return 1;
}

std::vector<ComponentEntry> CMainWnd::GatherComponents() {
    std::vector<ComponentDevice> devices;
    const COstrevanUSBDevice* selected = SelectedDevice();
    for (CDeviceOptionUI* item : SelectorItems()) {
        COstrevanUSBDevice* device = item->GetDevice();
        if (device == nullptr) {
            continue;
        }
        const UsbDeviceEntry& identity = device->Identity();
        ComponentDevice component;
        component.vid = static_cast<uint16_t>(identity.vid);
        component.pid = static_cast<uint16_t>(identity.pid);
        component.deviceKind = static_cast<uint16_t>(identity.deviceKind);
        component.interfaceRole = static_cast<uint16_t>(identity.interfaceRole);
        CCommandChannel& channel = device->Channel();
        if (channel.Wired().IsOpen()) {
            component.channel = ChannelPath::Wired;
        } else if (channel.Receiver().IsOpen()) {
            component.channel = ChannelPath::Receiver;
        }
        component.wiredReleaseNumber = channel.Wired().Attributes().versionNumber;
        component.receiverReleaseNumber = channel.Receiver().Attributes().versionNumber;
        component.selected = device == selected;
        devices.push_back(component);
    }
    // Installed by a package rather than an installer that records a version: the running
    // program is the installed one.
    std::uint32_t installed = SettingsStore().DisplayVersion();
    if (installed == 0) {
        const std::string& text = ComponentTable().back().versionText;
        installed = static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 10));
    }
    return FillComponentList(devices, static_cast<int32_t>(installed));
}

void CMainWnd::ShowSettingsWindow(bool centred) {
    if (m_childWindows[kChildSettings]) {
        return;
    }
    auto* window = new CSetWnd();
    if (!window->Create(this, QStringLiteral("SetWnd"))) {
        DebugLog::Write("setwnd.xml: " + window->GetLastError().toStdString());
        delete window;
        return;
    }
    window->SetDpi(m_dpi);
    m_childWindows[kChildSettings] = window;
    window->SetOwnerAndLanguage(this, m_languageIndex);
    window->SetComponentList(GatherComponents());
    if (centred || !isVisible()) {
        window->CenterWindow();
    } else {
        const QRect frame = frameGeometry();
        window->move(frame.right() + 1 - window->width() - m_pm.ScaleValue(kSettingsDockRight),
                     frame.top() + m_pm.ScaleValue(kSettingsDockTop));
    }
    window->setWindowModality(Qt::WindowModal);
    window->ShowWindow(true, true);
}

void CMainWnd::ShowAboutWindow() {
    if (m_childWindows[kChildAbout]) {
        return;
    }
    auto* window = new CAboutWnd();
    if (!window->Create(this, QStringLiteral("  "))) {
        DebugLog::Write("AboutWnd.xml: " + window->GetLastError().toStdString());
        delete window;
        return;
    }
    window->resize(m_pm.ScaleSize(QSize(kAboutWidth, kAboutHeight)));
    window->SetVersionLabel(QString::fromStdString(ComponentTable().back().versionText));
    m_childWindows[kChildAbout] = window;
    window->CenterWindow();
    window->setWindowModality(Qt::WindowModal);
    window->ShowWindow(true, true);
}

void CMainWnd::SetStyleColourSink(std::function<void(const AudioStyleSet&)> sink) {
    m_styleColourSink = std::move(sink);
    if (m_styleColourSink) {
        m_styleColourSink(m_audioStyles);
    }
}

void CMainWnd::OpenMusicWindow() {
    if (m_childWindows[kChildMusic]) {
        return;
    }
    const std::filesystem::path userFile = DataFolders::ProductDataFolder() / "AudioFile.json";
    m_audioStyles = LoadAudioStyles(userFile, DataFolders::DefaultDataFolder() / "AudioFile.json");
    auto* window = new MusicWnd();
    if (!window->Create(this, QStringLiteral("  "))) {
        DebugLog::Write("music.xml: " + window->GetLastError().toStdString());
        delete window;
        return;
    }
    window->SetWindowDpi(m_dpi);
    window->resize(m_pm.ScaleSize(QSize(MusicWnd::kWidth, MusicWnd::kHeight)));
    window->SetStyles(m_audioStyles);
    m_childWindows[kChildMusic] = window;
    window->CenterWindow();
    const dui::UINT result = window->ShowModal();
    if (result == MusicWnd::kConfirmed) {
        m_audioStyles = window->Styles();
        ShowStyleLevels();
        if (m_styleColourSink) {
            m_styleColourSink(m_audioStyles);
        }
        if (!SaveAudioStyles(userFile, m_audioStyles)) {
            ShowMessage(this, {}, QStringLiteral("audio_file_save_failed"), m_dpi, false,
                        kMessageNotice);
        }
    }
    window->deleteLater();
}

void CMainWnd::ShowSkinFrame() {
    auto* frame = new CSkinFrame(*this, m_buttons[kSkin]);
    frame->Open();
}

void CMainWnd::StartHidden() {
    m_startedHidden = true;
    ShowHiddenStart();
}

void CMainWnd::ShowHiddenStart() {
    if (!m_tray.IsCreated()) {
        // Without a notification area a hidden window could never be brought back.
        ShowWindow(true, false);
        Minimize();
    }
}

void CMainWnd::OnWindowInit() {
    LoadLanguageChoice();
    RestoreSkin();
    const auto& options = DeviceOptionTable();
    // Every family but the headset gets its item and page now; the headset's on arrival.
    for (std::size_t row = 0; row + 1 < options.size(); ++row) {
        const DeviceOptionEntry& option = options[row];
        const int tableRow = FindTableRow(
            static_cast<uint16_t>(option.deviceKind), static_cast<uint16_t>(option.interfaceRole),
            static_cast<uint16_t>(option.vid), static_cast<uint16_t>(option.pid));
        if (tableRow >= 0) {
            CreateFamilyDevice(m_deviceList.Entry(tableRow), static_cast<int>(row));
        }
    }
    UpdateNoDeviceLink();
    ShowWindow(false);
    if (m_powerEvents != nullptr) {
        // On the UI thread, and handled before this returns: logind waits for that.
        m_powerEvents->SetHandler([this](bool sleeping) {
            GetMessageQueue().SendMessage(
                PowerBroadcast::kMessage,
                sleeping ? PowerBroadcast::kSuspend : PowerBroadcast::kResumeAutomatic, 0);
        });
    }
    if (!m_pendingWorkers[mainwnd::kSlotGrab]) {
        m_pendingWorkers[mainwnd::kSlotGrab] = [this](std::stop_token stop) {
            RunGrabThread(stop);
        };
    }
    if (!m_pendingWorkers[SynchronisedLighting::kSlot]) {
        m_pendingWorkers[SynchronisedLighting::kSlot] = [this](std::stop_token stop) {
            m_sync->Run(stop);
        };
    }
    for (std::size_t slot = 0; slot < m_pendingWorkers.size(); ++slot) {
        if (m_pendingWorkers[slot]) {
            m_workers.Start(slot, std::move(m_pendingWorkers[slot]));
            m_pendingWorkers[slot] = nullptr;
        }
    }
    // A monitor whose size changes may call for the other layout DPI.
    for (QScreen* screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::geometryChanged, this, [this] {
            m_displayChanged = true;
            RelayoutForDpi();
        });
    }
    QTimer::singleShot(kTimerRelayoutMs, this, [this] {
        if (!m_exiting) {
            RelayoutForDpi();
            update();
        }
    });
    WarnIfDataFolderCannotBeWritten();
    m_audioStyles = LoadAudioStyles(DataFolders::ProductDataFolder() / "AudioFile.json",
                                    DataFolders::DefaultDataFolder() / "AudioFile.json");
    ShowStyleLevels();
}

void CMainWnd::ShowStyleLevels() {
    for (COstrevanUSBDevice* device : Devices()) {
        style_level_sliders::Show(m_pm, device, m_audioStyles);
    }
}

void CMainWnd::OnStyleLevelSlider(TNotifyUI& msg, int channel) {
    const auto* slider = dynamic_cast<dui::CProgressUI*>(msg.pSender);
    if (slider == nullptr) {
        return;
    }
    m_audioStyles = style_level_sliders::WithLevel(m_audioStyles, channel, slider->GetValue());
    ShowStyleLevels();
    if (m_styleColourSink) {
        m_styleColourSink(m_audioStyles);
    }
    // Saved once the slider is let go, not at every step of a drag.
    if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED &&
        !SaveAudioStyles(DataFolders::ProductDataFolder() / "AudioFile.json", m_audioStyles)) {
        ShowMessage(this, {}, QStringLiteral("audio_file_save_failed"), m_dpi, false,
                    kMessageNotice);
    }
}

void CMainWnd::WarnIfDataFolderCannotBeWritten() {
    // Every change is saved into this folder; without a word the user would lose them all.
    const std::filesystem::path folder = DataFolders::ProductDataFolder();
    const std::string problem = DataFolders::WriteProblem(folder);
    if (problem.empty()) {
        return;
    }
    DebugLog::Write("the data folder " + folder.string() + " cannot be written: " + problem);
    const QString text =
        dui::CResourceManager::GetInstance()
            .GetText(QStringLiteral("data_folder_read_only"))
            .arg(QString::fromStdString(folder.string()), QString::fromStdString(problem));
    QTimer::singleShot(0, this, [this, text] {
        if (!m_exiting) {
            ShowMessage(this, {}, text, m_dpi, false, kMessageNotice);
        }
    });
}

void CMainWnd::Notify(TNotifyUI& msg) {
    const QString sender = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (msg.sType != dui::DUI_MSGTYPE_TIMER) {
        DebugLog::Write(msg.sType.toStdString() + " " + sender.toStdString());
    }
    if (msg.sType == QLatin1String("click_wpremove") ||
        msg.sType == QLatin1String("click_wpedit")) {
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_WINDOWINIT) {
        OnWindowInit();
    } else if (msg.sType == dui::DUI_MSGTYPE_WINDOWSIZE) {
        if (sender == QLatin1String("root") && m_displayChanged) {
            m_displayChanged = false;
            RelayoutForDpi();
        }
    } else if (msg.sType == dui::DUI_MSGTYPE_CLICK) {
        OnClickNotify(msg);
    } else if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED) {
        OnSelectChanged(msg);
    } else if (const auto channel = style_level_sliders::ChannelOf(sender);
               channel && (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED ||
                           msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED)) {
        OnStyleLevelSlider(msg, *channel);
    }
    WindowImplBase::Notify(msg);
}

void CMainWnd::OnClickNotify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    const QString name = sender != nullptr ? sender->GetName() : QString();
    if (name == QLatin1String("closebtn")) {
        CloseChildWindows();
        CloseToTray();
    } else if (name == QLatin1String("nodevice_ok_btn")) {
        HideToTray();
    } else if (sender != nullptr && sender == m_buttons[kMin]) {
        Minimize();
    } else if (sender != nullptr && sender == m_buttons[kMax]) {
        Maximize();
    } else if (sender != nullptr && sender == m_buttons[kRestore]) {
        Restore();
    } else if (sender != nullptr && sender == m_buttons[kSkin]) {
        ShowSkinFrame();
    } else if (sender != nullptr && sender == m_buttons[kSet]) {
        ShowSettingsWindow(false);
    } else if (name == QLatin1String("music_setting_btn")) {
        OpenMusicWindow();
    } else if (name == QLatin1String("deng_same_mode")) {
        if (COstrevanUSBDevice* selected = SelectedDevice()) {
            m_sync->CopyToAll(*selected, Devices());
        }
    } else if (name == QLatin1String("control_light_status")) {
        SetLightControl(m_lightControl == 0 ? 1 : 0);
    } else if (name.compare(QLatin1String("device_select_prev"), Qt::CaseInsensitive) == 0) {
        SelectPreviousItem();
    } else if (name.compare(QLatin1String("device_select_next"), Qt::CaseInsensitive) == 0) {
        SelectNextItem();
    }
}

void CMainWnd::OnSelectChanged(TNotifyUI& msg) {
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    int tab = 0;
    if (name == QLatin1String("device_select")) {
        OnDeviceSelected();
    } else if (IsDevicePageTab(name, tab)) {
        if (COstrevanUSBDevice* device = SelectedDevice()) {
            SetDeviceFunctionPage(device, tab);
        }
    } else if (auto* keyboard = dynamic_cast<COstrevanKeyboardDevice*>(SelectedDevice());
               keyboard != nullptr && msg.pSender != nullptr) {
        ApplyKeyboardSystemSetting(*keyboard, *msg.pSender);
    }
}

void CMainWnd::OnDeviceSelected() {
    const auto items = SelectorItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        CDeviceOptionUI* item = items[i];
        if (!item->IsSelected()) {
            continue;
        }
        m_selectedItem = static_cast<int>(i);
        if (CControlUI* page = m_pm.FindControl(item->GetPageName())) {
            if (item->GetPageIndex() < 0) {
                page->SetVisible(false);
            } else if (auto* tabs = dynamic_cast<CTabLayoutUI*>(page)) {
                page->SetVisible(true);
                tabs->SelectItem(item->GetPageIndex());
            }
        }
        return;
    }
}

std::vector<CDeviceOptionUI*> CMainWnd::SelectorItems() const {
    std::vector<CDeviceOptionUI*> items;
    auto* layout =
        dynamic_cast<dui::CContainerUI*>(m_pm.FindControl(QStringLiteral("device_select_layout")));
    if (layout == nullptr) {
        return items;
    }
    for (int i = 0; i < layout->GetCount(); ++i) {
        if (auto* item = dynamic_cast<CDeviceOptionUI*>(layout->GetItemAt(i))) {
            items.push_back(item);
        }
    }
    return items;
}

COstrevanUSBDevice* CMainWnd::SelectedDevice() {
    for (CDeviceOptionUI* item : SelectorItems()) {
        if (item->GetDevice() != nullptr && item->IsShown() && item->IsSelected()) {
            return item->GetDevice();
        }
    }
    return nullptr;
}

int CMainWnd::SelectorIndexOf(const COstrevanUSBDevice* device) const {
    const auto items = SelectorItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (device != nullptr && items[i]->GetDevice() == device) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::pair<int, int> CMainWnd::FindFirstShownItem() const {
    int first = -1;
    int count = 0;
    const auto items = SelectorItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->IsShown()) {
            if (first < 0) {
                first = static_cast<int>(i);
            }
            ++count;
        }
    }
    return {first, count};
}

void CMainWnd::ShowSelectorItem(int index, bool show, bool select) {
    const auto items = SelectorItems();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return;
    }
    CDeviceOptionUI* item = items[static_cast<std::size_t>(index)];
    item->SetVisible(show);
    if (select) {
        if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(item->GetBoundTabName()))) {
            tabs->SelectItem(item->GetBoundTabIndex());
        }
        if (CControlUI* page = m_pm.FindControl(item->GetPageName())) {
            if (item->GetPageIndex() < 0) {
                page->SetVisible(false);
            } else {
                page->SetVisible(true);
                if (auto* pageTabs = dynamic_cast<CTabLayoutUI*>(page)) {
                    pageTabs->SelectItem(item->GetPageIndex());
                }
            }
        }
    }
    item->SetSelected(select);
    int synchro = 0;
    for (CDeviceOptionUI* other : items) {
        synchro += other->IsShown() && other->IsSynchroSelected() ? 1 : 0;
    }
    const int shown = FindFirstShownItem().second;
    UpdateNoDeviceLink();
    if (shown == 0) {
        for (const char* name : {"device_power_switch", "device_switch"}) {
            if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(QLatin1String(name)))) {
                tabs->SelectItem(0);
            }
        }
    }
    if (synchro < 2) {
        for (CDeviceOptionUI* other : items) {
            if (other->IsSynchroSelected()) {
                other->SetSynchroSelected(false);
            }
        }
    }
}

void CMainWnd::SelectPreviousItem() {
    SelectShownNeighbour(-1);
}

void CMainWnd::SelectNextItem() {
    SelectShownNeighbour(1);
}

void CMainWnd::SelectShownNeighbour(int step) {
    const auto items = SelectorItems();
    const int count = static_cast<int>(items.size());
    const auto shown = [&items](int i) { return items[static_cast<std::size_t>(i)]->IsShown(); };
    for (int i = 0; i < count; ++i) {
        if (!shown(i) || !items[static_cast<std::size_t>(i)]->IsSelected()) {
            continue;
        }
        for (int j = i + step; j >= 0 && j < count; j += step) {
            if (shown(j)) {
                ShowSelectorItem(j, true, true);
                OnDeviceSelected();
                return;
            }
        }
        return;
    }
}

void CMainWnd::UpdateNoDeviceLink() {
    bool anyDevice = false;
    for (CDeviceOptionUI* item : SelectorItems()) {
        anyDevice = anyDevice || (item->IsShown() && item->GetDevice() != nullptr);
    }
    if (CControlUI* noDevice = m_pm.FindControl(QStringLiteral("No_device_Link"))) {
        noDevice->SetVisible(!anyDevice);
    }
}

int CMainWnd::ItemIndexOfFamily(int familyIndex) const {
    const auto items = SelectorItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const COstrevanUSBDevice* device = items[i]->GetDevice();
        if (device != nullptr && device->FamilyIndex() == familyIndex) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CMainWnd::OnReachable(int familyIndex, bool reachable) {
    const auto items = SelectorItems();
    const int index = ItemIndexOfFamily(familyIndex);
    if (index < 0) {
        return;
    }
    CDeviceOptionUI* item = items[static_cast<std::size_t>(index)];
    if (!reachable) {
        if (item->IsShown() && item->IsSelected()) {
            CloseChildWindows();
        }
        HideItemAt(index);
    } else if (!item->IsShown()) {
        const bool select = FindFirstShownItem().second == 0;
        ShowSelectorItem(index, true, select);
        if (select) {
            OnDeviceSelected();
        }
    }
}

void CMainWnd::BringToFront() {
    m_startedHidden = false;
    UpdateNoDeviceLink();
    PausePowerQueries(false);
    Restore();
    ShowWindow(true, true);
    FlashTopmost();
}

void CMainWnd::FlashTopmost() {
    SetTopmost(true);
    QTimer::singleShot(kTopmostFlashMs, this, [this] {
        SetTopmost(false);
        // A message still waiting for its answer stays in front of the window.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
        }
    });
}

void CMainWnd::HideToTray() {
    if (m_tray.IsCreated()) {
        ShowWindow(false);
    } else {
        // Without a notification area a hidden window could never be brought back.
        Minimize();
    }
    PausePowerQueries(true);
}

void CMainWnd::CloseToTray() {
    if (m_tray.IsCreated()) {
        // Closing only hides the window; the tray menu's "exit" ends the program.
        HideToTray();
        return;
    }
    // Without a notification area nothing could bring a hidden window back, and a minimised
    // one looks like a program that will not close.
    DebugLog::Write("no notification area: closing the window ends the program");
    QTimer::singleShot(0, this, [this] { Exit(); });
}

void CMainWnd::ToggleFromTray() {
    UpdateNoDeviceLink();
    const bool shown = IsShownOnScreen();
    CloseChildWindows();
    if (shown) {
        ShowWindow(false);
        PausePowerQueries(true);
        return;
    }
    m_startedHidden = false;
    ShowWindow(true, true);
    RelayoutForDpi();
    Restore();
    FlashTopmost();
    update();
    PausePowerQueries(false);
    m_pm.NeedUpdate();
}

void CMainWnd::RelayoutForDpi() {
    // A minimised window is laid out at its normal size and goes back to the task bar.
    const bool shown = isVisible();
    const bool minimised = isMinimized();
    if (minimised) {
        showNormal();
    }
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    m_dpi = dui::CPaintManagerUI::NormalizeDpi(
        DpiForMonitor(screen != nullptr ? screen->geometry().size() : QSize()));
    dui::CPaintManagerUI::SetAllDPI(96);
    resize(kLayoutWidth, kLayoutHeight);
    dui::CPaintManagerUI::SetAllDPI(m_dpi);
    resize(m_pm.ScaleSize(QSize(kLayoutWidth, kLayoutHeight)));
    CenterWindow();
    if (shown && minimised) {
        showMinimized();
    } else {
        setVisible(shown);
    }
}

void CMainWnd::CloseChildWindows() {
    for (QPointer<QWidget>& child : m_childWindows) {
        if (child) {
            child->close();
        }
    }
}

void CMainWnd::CloseSettingsWindow() {
    if (m_childWindows[kChildSettings]) {
        m_childWindows[kChildSettings]->close();
    }
}

void CMainWnd::TellOpenFailure(const std::string& path, const std::string& problem) {
    // Not modal: the handler that calls this runs for the grab thread, which waits for it.
    auto* message = new CMsgWnd();
    if (!message->Create(this, QStringLiteral("msgwnd"))) {
        DebugLog::Write("message window: " + message->GetLastError().toStdString());
        delete message;
        return;
    }
    const QString text =
        dui::CResourceManager::GetInstance().GetText(QStringLiteral("device_open_failed")) +
        QChar('\n') + QString::fromStdString(problem.empty() ? path : problem);
    message->SetContent(QString(), text, false, kMessageNotice);
    message->SetDpi(m_dpi);
    message->CenterWindow();
    message->ShowWindow(true, true);
}

void CMainWnd::OnTrayMessage(LPARAM lParam) {
    if (lParam == dui::WM_LBUTTONUP) {
        ToggleFromTray();
    } else if (lParam == dui::WM_RBUTTONUP) {
        QTimer::singleShot(kTimerTrayMenuMs, this, [this] { OpenTrayMenu(); });
    }
}

void CMainWnd::OpenTrayMenu() {
    // There is no taskbar rectangle to dodge here: the menu opens right and down of the cursor.
    dui::CMenuWnd::CreateMenu(this, QStringLiteral("menu.xml"), QCursor::pos(), kTrayMenuAlignment);
}

void CMainWnd::OnMenuCommand(WPARAM wParam) {
    const auto* command = reinterpret_cast<const dui::MenuCmd*>(wParam);
    if (command == nullptr) {
        return;
    }
    if (command->szName == QLatin1String("exit")) {
        CloseChildWindows();
        // After the menu's own handling has returned: Exit closes windows and joins threads.
        QTimer::singleShot(0, this, [this] { Exit(); });
    } else if (command->szName == QLatin1String("setwnd_menu")) {
        ShowSettingsWindow(true);
    } else if (command->szName == QLatin1String("about_menu")) {
        ShowAboutWindow();
    } else if (auto* keyboard = dynamic_cast<COstrevanKeyboardDevice*>(SelectedDevice());
               keyboard != nullptr && keyboard->MacroEditor() != nullptr) {
        keyboard->MacroEditor()->OnMenuItem(command->szName);
    }
}

void CMainWnd::Exit() {
    if (m_exiting) {
        return;
    }
    m_exiting = true;
    DebugLog::Write("退出测试");
    ShowWindow(false);
    m_tray.DeleteTrayIcon();
    // Release every worker blocked in a send to this window before waiting for it.
    GetMessageQueue().Shutdown();
    m_workers.StopAll();
    Close(0);
    if (m_onExit) {
        m_onExit();
    }
}

void CMainWnd::SetHover(int hover) {
    m_hover = hover;
    for (COstrevanUSBDevice* device : Devices()) {
        device->SetWindowFocus(m_hover);
    }
}

void CMainWnd::changeEvent(QEvent* event) {
    WindowImplBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        m_active = isActiveWindow() ? 1 : 0;
        SetHover(m_active);
    }
}

void CMainWnd::enterEvent(QEnterEvent* event) {
    WindowImplBase::enterEvent(event);
    if (m_active == 0) {
        SetHover(1);
    }
}

void CMainWnd::leaveEvent(QEvent* event) {
    WindowImplBase::leaveEvent(event);
    if (m_active == 0) {
        SetHover(0);
    }
}

void CMainWnd::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        WindowImplBase::closeEvent(event);
        return;
    }
    event->ignore();
    CloseChildWindows();
    CloseToTray();
}

LRESULT CMainWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    if (message == mainwnd::kMsgFirstScan && m_startedHidden) {
        // Started with the desktop: the window stays in the tray (minimised where there is
        // none) until the user asks for it.
        UpdateNoDeviceLink();
        ShowHiddenStart();
        return 0;
    }
    if (message == ProductMessage() || message == mainwnd::kMsgFirstScan) {
        DebugLog::Write("ProductMessage " + std::to_string(wParam) + " " + std::to_string(lParam) +
                        ": to the front");
        BringToFront();
        return 0;
    }
    if (message == CSetWnd::SettingsForwardMessage()) {
        if (auto* settings = dynamic_cast<CSetWnd*>(m_childWindows[kChildSettings].data())) {
            settings->PostMessage(message, wParam, lParam);
        }
        return 0;
    }
    if (message == PowerBroadcast::kMessage) {
        OnPowerBroadcast(wParam);
        return 0;
    }
    if (m_power.Asleep()) {
        // Device messages are kept for the wake; nothing else is for a sleeping system.
        handled = m_power.Hold(message, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    if (HandleDeviceMessage(message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
        case mainwnd::kMsgTray:
            OnTrayMessage(lParam);
            return 0;
        case dui::WM_MENUCLICK:
            OnMenuCommand(wParam);
            return 0;
        case mainwnd::kMsgLanguageChanged:
            ApplyLanguage(static_cast<int>(wParam));
            for (COstrevanUSBDevice* device : Devices()) {
                device->RebuildKeyNames();
            }
            return 0;
        case mainwnd::kMsgShowSettings:
            ShowSettingsWindow(true);
            return 0;
        case mainwnd::kMsgClearUpdateBadge:
            if (m_buttons[kSet] != nullptr) {
                m_buttons[kSet]->SetForeImage(QString());
            }
            return 0;
        default:
            break;
    }
    handled = false;
    return 0;
}

bool CMainWnd::HandleDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kDeviceArrivedMessage:
            m_connector->OnDeviceArrived(static_cast<int>(wParam));
            return true;
        case kDeviceLostMessage:
            m_connector->OnDeviceLost(static_cast<int>(wParam));
            return true;
        case kDeviceReachableMessage:
            OnReachable(static_cast<int>(wParam), lParam != 0);
            return true;
        default:
            return false;
    }
}

void CMainWnd::OnPowerBroadcast(WPARAM event) {
    const std::optional<int> flag = m_power.OnEvent(static_cast<unsigned>(event), m_lightControl);
    if (!flag) {
        return;
    }
    DebugLog::Write(m_power.Asleep() ? "system going to sleep" : "system woken");
    if (!m_power.Asleep()) {
        const auto connected = [this](int index) {
            return m_deviceList.Entry(index).connected != 0;
        };
        for (const PowerBroadcast::Message& held : m_power.TakeHeld(connected)) {
            HandleDeviceMessage(held.message, static_cast<WPARAM>(held.wParam), held.lParam);
        }
        m_connector->CheckOpenInterfaces();
    }
    PassLightControl(*flag);
}

void CMainWnd::SetLightControl(int flag) {
    m_lightControl = flag != 0 ? 1 : 0;
    if (CControlUI* status = m_pm.FindControl(QStringLiteral("control_light_status"))) {
        status->SetResourceText(true);
        status->SetText(m_lightControl != 0 ? QStringLiteral("control_light_on")
                                            : QStringLiteral("control_light_off"));
    }
    // Asleep, the devices keep the 0 the sleep gave them; the wake passes the new flag.
    if (!m_power.Asleep()) {
        PassLightControl(m_lightControl);
    }
    if (m_lightStatusListener) {
        m_lightStatusListener(m_lightControl);
    }
}

void CMainWnd::PassLightControl(int flag) {
    for (std::size_t family :
         {std::size_t{kFamilyMouse}, std::size_t{kFamilyMousePad}, std::size_t{kFamilyKeyboard}}) {
        for (COstrevanUSBDevice* device : m_families[family]) {
            device->SetLightControl(flag);
        }
    }
}

void CMainWnd::SetDeviceFunctionPage(COstrevanUSBDevice* device, int tab) {
    device->SetFunctionPage(tab);
}

void CMainWnd::PausePowerQueries(bool paused) {
    for (std::size_t family : {std::size_t{kFamilyMouse}, std::size_t{kFamilyKeyboard}}) {
        for (COstrevanUSBDevice* device : m_families[family]) {
            device->SetPowerQueryPaused(paused ? 1 : 0);
        }
    }
}

CControlUI* CMainWnd::CreateControl(const QString& className) {
    // Only the tags whose classes exist; anything else is left out of the layout.
    if (CControlUI* control = CreateDeviceControl(className)) {
        return control;
    }
    return CreateFamilyPage(className);
}

CControlUI* CMainWnd::CreateFamilyPage(const QString& tag) {
    if (tag.compare(QLatin1String("OstrevanKeyboardDevice"), Qt::CaseInsensitive) == 0) {
        return new COstrevanKeyboardDevice();
    }
    if (tag.compare(QLatin1String("OstrevanMouseDevice"), Qt::CaseInsensitive) == 0) {
        return new COstrevanMouseDevice();
    }
    if (tag.compare(QLatin1String("OstrevanMousePadDevice"), Qt::CaseInsensitive) == 0) {
        return new COstrevanMousePadDevice();
    }
    if (tag.compare(QLatin1String("OstrevanRI6533Device"), Qt::CaseInsensitive) == 0) {
        return new COstrevanRI6533Device();
    }
    return nullptr;
}

COstrevanUSBDevice* CMainWnd::CreateFamilyDevice(const UsbDeviceEntry& entry, int optionRow) {
    const auto& options = DeviceOptionTable();
    const auto& pages = DevicePageTable();
    if (optionRow < 0 || optionRow >= static_cast<int>(options.size())) {
        return nullptr;
    }
    const DeviceOptionEntry& option = options[static_cast<std::size_t>(optionRow)];
    const DevicePageEntry& pageRow = pages[static_cast<std::size_t>(optionRow)];
    auto* powerSwitch =
        dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(QLatin1String(option.powerSwitchName)));
    auto* pageSwitch =
        dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(QStringLiteral("device_switch")));
    auto* selectLayout =
        dynamic_cast<dui::CContainerUI*>(m_pm.FindControl(QStringLiteral("device_select_layout")));
    if (powerSwitch == nullptr || pageSwitch == nullptr || selectLayout == nullptr) {
        return nullptr;
    }
    // Each part is built on its own and owned here until it is added to its layout.
    std::unique_ptr<CControlUI> power(dui::CDialogBuilder().Create(
        QStringLiteral("XML/CustomControlXML/MpDevicePower.xml"), {}, this, &m_pm));
    std::unique_ptr<CControlUI> page;
    if (power != nullptr) {
        page.reset(dui::CDialogBuilder().Create(QLatin1String(pageRow.pageXml), {}, this, &m_pm));
    }
    std::unique_ptr<CControlUI> item;
    if (page != nullptr) {
        item.reset(dui::CDialogBuilder().Create(QLatin1String(option.optionXml), {}, this, &m_pm));
    }
    auto* device = dynamic_cast<COstrevanUSBDevice*>(page.get());
    auto* selectorItem = dynamic_cast<CDeviceOptionUI*>(item.get());
    auto* powerControl = dynamic_cast<CMpDevicePowerUI*>(power.get());
    if (device == nullptr || selectorItem == nullptr || powerControl == nullptr) {
        DebugLog::Write("device family " + std::to_string(optionRow) + ": a layout did not build");
        return nullptr;
    }
    powerSwitch->Add(power.release());
    powerControl->SetPowerOwner(
        entry.deviceKind == kKindMouseReceiver ? kKindMouse : entry.deviceKind,
        entry.interfaceRole);

    device->SetPageXml(pageRow.pageXml);
    device->SetMainWindow(&GetMessageQueue());
    device->SetKeyCount(pageRow.keyCount);
    device->SetLightCount(pageRow.lightCount);
    device->SetFamilyIndex(optionRow);
    device->SetHasPower(pageRow.hasPower);
    device->SetProfileName(m_profileName);
    device->SetFamilyName(option.familyName);
    device->SetPowerControl(powerControl);
    device->SetIdentity(entry);
    device->SetFamilyType(option.familyType);
    device->SetLightName(pageRow.lightName);
    pageSwitch->Add(page.release());
    if (auto* keyboard = dynamic_cast<COstrevanKeyboardDevice*>(device)) {
        ConnectPageDialogs(*keyboard);
    } else if (auto* peripheral = dynamic_cast<COstrevanPeripheralDevice*>(device)) {
        peripheral->SetProfileServices(ProfileServices());
    }
    if (auto* mouse = dynamic_cast<COstrevanMouseDevice*>(device)) {
        mouse->SetMessageSink([this](const QString& text) {
            ShowMessage(this, QStringLiteral("message_title"), text, m_dpi, false, kMessageNotice);
        });
    } else if (auto* headset = dynamic_cast<COstrevanRI6533Device*>(device)) {
        headset->SetMessageSink([this](const QString& key) {
            ShowMessage(this, QStringLiteral("message_title"), key, m_dpi, false, kMessageNotice);
        });
        headset->SetProfileServices(ProfileServices());
    }
    device->InitDevicePage();
    const int pageIndex = pageSwitch->GetItemIndex(device);
    m_families[static_cast<std::size_t>(optionRow)].push_back(device);

    selectLayout->Add(item.release());
    selectorItem->SetVisible(false);
    selectorItem->SetKind(option.deviceKind, option.interfaceRole);
    selectorItem->SetGroup(QLatin1String(option.tabHeaderName));
    selectorItem->BindTab(QStringLiteral("device_switch"), pageIndex);
    selectorItem->SetPage(QLatin1String(option.powerSwitchName),
                          powerSwitch->GetItemIndex(powerControl));
    selectorItem->SetDisplayName(QString::fromLatin1(option.familyName));
    selectorItem->SetDevice(device, std::make_unique<DeviceClockAdapter>(*device), this);
    device->SetSelectorItem(selectorItem);
    style_level_sliders::Show(m_pm, device, m_audioStyles);
    return device;
}

ProfilePanelServices CMainWnd::ProfileServices() {
    const QString title = QStringLiteral("message_title");
    const auto documents = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    };
    const QString filter = QLatin1String(DeviceProfilePanel::kProfileFilter);
    ProfilePanelServices services;
    services.confirm = [this, title](const QString& key) {
        return ShowMessage(this, title, key, m_dpi, true, kMessageQuestion) == 1;
    };
    services.message = [this, title](const QString& key) {
        ShowMessage(this, title, key, m_dpi, true, kMessageNotice);
    };
    services.openProfileFile = [this, documents, filter] {
        return QFileDialog::getOpenFileName(this, QString(), documents(), filter);
    };
    services.saveProfileFile = [this, documents, filter] {
        return QFileDialog::getSaveFileName(this, QString(), documents(), filter);
    };
    return services;
}

void CMainWnd::ConnectPageDialogs(COstrevanKeyboardDevice& keyboard) {
    const QString title = QStringLiteral("message_title");
    keyboard.SetMessageSink([this, title](const QString& text) {
        ShowMessage(this, title, text, m_dpi, false, kMessageNotice);
    });
    const auto documents = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    };
    ProfilePanelServices services = ProfileServices();
    const QString macroFilter = QLatin1String(CMacroControlUI::kMacroFilter);
    MacroEditorHost macroDialogs;
    macroDialogs.confirm = services.confirm;
    macroDialogs.message = services.message;
    macroDialogs.openMacroFile = [this, documents, macroFilter] {
        return std::filesystem::path(
            QFileDialog::getOpenFileName(this, QString(), documents(), macroFilter).toStdString());
    };
    macroDialogs.saveMacroFile = [this, documents, macroFilter] {
        return std::filesystem::path(
            QFileDialog::getSaveFileName(this, QString(), documents(), macroFilter).toStdString());
    };
    keyboard.SetMacroDialogs(macroDialogs);
    keyboard.SetProfileServices(std::move(services));
}

std::vector<COstrevanUSBDevice*> CMainWnd::Devices() const {
    std::vector<COstrevanUSBDevice*> all;
    for (const auto& family : m_families) {
        all.insert(all.end(), family.begin(), family.end());
    }
    return all;
}

bool CMainWnd::HasSelectorItem(const COstrevanUSBDevice* device) const {
    return SelectorIndexOf(device) >= 0;
}

void CMainWnd::ShowSelectorItem(COstrevanUSBDevice* device, bool visible, bool select) {
    const int index = SelectorIndexOf(device);
    if (index >= 0) {
        ShowSelectorItem(index, visible, select);
        if (select) {
            OnDeviceSelected();
        }
    }
}

void CMainWnd::HideSelectorItem(COstrevanUSBDevice* device) {
    const int index = SelectorIndexOf(device);
    if (index < 0) {
        return;
    }
    if (SelectorItems()[static_cast<std::size_t>(index)]->IsShown()) {
        HideItemAt(index);
    }
}

void CMainWnd::HideItemAt(int index) {
    const auto items = SelectorItems();
    int other = -1;
    if (items[static_cast<std::size_t>(index)]->IsSelected()) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (i != index && items[static_cast<std::size_t>(i)]->IsShown()) {
                other = i;
                break;
            }
        }
    }
    ShowSelectorItem(index, false, false);
    if (other >= 0) {
        ShowSelectorItem(other, true, true);
        OnDeviceSelected();
    }
}

void CMainWnd::StartDeviceClock(COstrevanUSBDevice* device) {
    const int index = SelectorIndexOf(device);
    if (index >= 0) {
        SelectorItems()[static_cast<std::size_t>(index)]->StartDeviceClock();
    }
}

void CMainWnd::StopDeviceClock(COstrevanUSBDevice* device) {
    const int index = SelectorIndexOf(device);
    if (index >= 0) {
        SelectorItems()[static_cast<std::size_t>(index)]->StopDeviceClock();
    }
}

void CMainWnd::ConnectThroughReceiver(COstrevanUSBDevice* device) {
    const int index = SelectorIndexOf(device);
    if (index >= 0) {
        SelectorItems()[static_cast<std::size_t>(index)]->ConnectThroughReceiver();
    }
}

void CMainWnd::SendReachable(int familyIndex, int reachable) {
    SendMessage(kDeviceReachableMessage, static_cast<WPARAM>(familyIndex), reachable);
}

void CMainWnd::RefreshDeviceDisplay() {
    // A device that arrives brings the window up, as a second start does; not on a start in
    // the tray, where the user asked for quiet.
    if (m_startedHidden) {
        UpdateNoDeviceLink();
        return;
    }
    BringToFront();
}
