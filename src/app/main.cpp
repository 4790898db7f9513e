// dravun-moskeral [--simulate NAME]... [--simulate-audio] [--audio-companion] [--hidden] [--debug]
// The configuration program: one instance per user, its window in the notification area while
// hidden, ended from the tray menu (or by closing the window where there is no notification
// area).

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioCompanion.h"
#include "app/PrivateFonts.h"
#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "hid/UsbDeviceRows.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"
#include "platform/ProgramVersion.h"
#include "platform/qt/RegisteredMessage.h"
#include "platform/qt/SingleInstance.h"
#include "protocol/COstrevanUSBDevice.h"
#include "sim/SimulatedProducts.h"
#include "sim/SyntheticSpectrum.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMainWnd.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CSetWnd.h"
#include "ui/DeviceControls.h"
#include "ui/LightingBusService.h"
#include "ui/LightingPeers.h"
#include "ui/PowerEvents.h"
#include "ui/ShellControls.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoDisplay = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBrokenInstall = 3;
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 572;
constexpr int kSpectrumFeedMs = 50;

struct Options {
    std::vector<std::string> simulate;
    bool simulateAudio = false;
    bool audioCompanion = false;
    bool debug = false;
    bool hidden = false;
};

void PrintUsage(std::ostream& out) {
    out << "usage: dravun-moskeral [--simulate NAME]... [--simulate-audio] [--audio-companion]"
           " [--hidden] [--debug]\n"
        << "  --simulate " << SimulatedProducts::kSpecHelp << "\n"
        << "  --simulate-audio  feed the devices' audio effects a synthetic spectrum and colour\n"
        << "  --audio-companion  light the devices' audio effects by what the desktop plays (the\n"
           "              default unless --simulate-audio is given)\n"
        << "  --hidden    start in the notification area (minimised where there is none)\n"
        << "  --debug     write the debug log to standard error\n"
        << "  --version   the program's version\n";
}

bool ParseOptions(int argc, char** argv, Options& options, bool& help, bool& version) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--simulate" && i + 1 < argc) {
            // Checked here, so that a second start reports it too.
            if (!SimulatedProducts::IsValidRequest(argv[i + 1])) {
                std::cerr << "dravun-moskeral: unknown simulated product '" << argv[i + 1] << "'\n";
                return false;
            }
            options.simulate.emplace_back(argv[++i]);
        } else if (arg == "--simulate-audio") {
            options.simulateAudio = true;
        } else if (arg == "--audio-companion") {
            options.audioCompanion = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else {
            std::cerr << "dravun-moskeral: unknown argument '" << arg << "'\n";
            return false;
        }
    }
    if (!SimulatedProducts::CanPlugTogether(options.simulate)) {
        std::cerr << "dravun-moskeral: two --simulate names plug the same keyboard path\n";
        return false;
    }
    return true;
}

// Qt aborts when its platform cannot open a display: say so plainly before it tries.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void SetUpResources() {
    const QString program = QString::fromStdString(DataFolders::ProgramFolder().string());
    dui::CPaintManagerUI::SetInstancePath(program + QChar('/'));
    dui::CPaintManagerUI::SetResourceType(1);
    dui::CPaintManagerUI::SetResourcePath(program + QStringLiteral("/skin/"));
    dui::CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml"));
    auto& factory = dui::CControlFactory::GetInstance();
    factory.RegistControl(QStringLiteral("CDeviceOptionUI"), [] { return new CDeviceOptionUI(); });
    factory.RegistControl(QStringLiteral("CMpDevicePowerUI"),
                          [] { return new CMpDevicePowerUI(); });
    factory.RegistControl(QStringLiteral("COstrevanUSBDevice"),
                          [] { return new COstrevanUSBDevice(); });
    RegisterDeviceControls();
    RegisterShellControls();
}

// The audio page of every device tells whether music lighting can work, and why not.
void ShowAudioStatus(CMainWnd& window, bool available, const QString& reason) {
    const QString text = available ? QString()
                                   : dui::CResourceManager::GetInstance()
                                         .GetText(QStringLiteral("audio_unavailable"))
                                         .arg(reason);
    for (COstrevanUSBDevice* device : window.Devices()) {
        if (dui::CControlUI* label = window.GetPaintManager().FindSubControlByName(
                device, QStringLiteral("audio_status_label"))) {
            label->SetText(text);
            label->SetVisible(!available);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    bool version = false;
    if (!ParseOptions(argc, argv, options, help, version)) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    if (help) {
        PrintUsage(std::cout);
        return kExitOk;
    }
    if (version) {
        std::cout << "dravun-moskeral " << kProgramVersion << '\n';
        return kExitOk;
    }
    if (options.debug) {
        DebugLog::SetEnabled(true);
    }
    if (!HasDisplay()) {
        std::cerr << "dravun-moskeral: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "the program needs a graphical desktop session\n";
        return kExitNoDisplay;
    }

    QApplication app(argc, argv);
    // The window hides into the tray; the window itself decides when closing ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    const PrivateFonts fonts(DataFolders::ProgramFolder());

    const unsigned productMessage = CMainWnd::ProductMessage();
    DebugLog::Write("软件标示：" + std::to_string(productMessage));
    SingleInstance instance(QString::fromLatin1(kProductMessageName));
    if (!instance.Acquire()) {
        if (instance.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1)) {
            return kExitOk;
        }
        // A hung instance must not keep the user from the program.
        DebugLog::Write(
            "single instance: the running instance did not take the message in "
            "time; running as the first instance");
    }

    SetUpResources();
    for (const char* name : mainwnd::kInterProcessMessages) {
        RegisterWindowMessage(name);
    }
    for (const std::string& refused : InstallDeviceRowsFiles(DataDeviceRowsFiles())) {
        std::cerr << "dravun-moskeral: device row refused: " << refused << '\n';
    }
    for (const std::string& product : options.simulate) {
        if (!SimulatedProducts::Instance().Plug(product)) {
            std::cerr << "dravun-moskeral: cannot plug in simulated product '" << product << "'\n";
            PrintUsage(std::cerr);
            return kExitUsage;
        }
    }

    LogindPowerEvents power;
    auto window = std::make_unique<CMainWnd>();
    window->SetOnExit([] { QCoreApplication::quit(); });
    window->SetPowerEvents(power);
    instance.SetHandler(
        [&window, productMessage](const QString& name, WPARAM wParam, LPARAM lParam) {
            if (name == QLatin1String("ProductMessage")) {
                window->PostMessage(productMessage, wParam, lParam);
            } else if (name == QLatin1String("SettingsForwardMessage")) {
                // An update report for the settings window, from whatever runs the update.
                window->PostMessage(CSetWnd::SettingsForwardMessage(), wParam, lParam);
            }
        });
    if (!window->Create(nullptr, QString::fromLatin1(kProductMessageName))) {
        std::cerr << "dravun-moskeral: the main window's layout did not build: "
                  << window->GetLastError().toStdString() << '\n';
        return kExitBrokenInstall;
    }
    // Games and scripts steer the lighting over the session bus; the program runs without it.
    LightingPeers peers(*window);
    LightingBusService lightingBus(peers);
    if (QString error; lightingBus.Register(QDBusConnection::sessionBus(), error)) {
        window->SetLightStatusListener(
            [&lightingBus](int flag) { lightingBus.AnnounceLightStatus(flag); });
    } else {
        std::cerr << "dravun-moskeral: other programs cannot steer the lighting: "
                  << error.toStdString() << '\n';
    }
    window->resize(kWindowWidth, kWindowHeight);
    window->CenterWindow();
    if (options.hidden) {
        window->StartHidden();
    } else {
        window->ShowWindow(true);
    }

    // Without sound, the audio effects can be watched on a synthetic feed.
    QTimer spectrumFeed;
    QElapsedTimer sinceStart;
    if (options.simulateAudio) {
        sinceStart.start();
        QObject::connect(&spectrumFeed, &QTimer::timeout, [&window, &sinceStart] {
            const auto elapsed = static_cast<uint32_t>(sinceStart.elapsed());
            const auto record = SyntheticSpectrum::RecordAt(elapsed);
            const auto levels = SyntheticSpectrum::HostLevelsAt(elapsed);
            for (COstrevanUSBDevice* device : window->Devices()) {
                device->FeedAudioSpectrum(record);
                device->FeedAudioLevels(levels);
            }
        });
        spectrumFeed.start(kSpectrumFeedMs);
    }
    // Music lighting follows what the desktop plays unless the synthetic feed stands in; the
    // companion itself runs only while a device shows its audio effect.
    std::unique_ptr<AudioCompanion> audio;
    if (options.audioCompanion || !options.simulateAudio) {
        audio = std::make_unique<AudioCompanion>([&window] { return window->Devices(); });
        audio->SetStatusListener([&window](bool available, const QString& reason) {
            ShowAudioStatus(*window, available, reason);
        });
        if (QString error; !audio->Start(error)) {
            std::cerr << "dravun-moskeral: music lighting is unavailable: " << error.toStdString()
                      << '\n';
            ShowAudioStatus(*window, false, error);
        }
        // SendStyleColour: the music window's chosen style, now and after each change.
        window->SetStyleColourSink([&audio](const AudioStyleSet& styles) {
            audio->SendStyleColour(StyleColourLevels(styles));
        });
    }

    const int result = QApplication::exec();

    audio.reset();
    window->SetLightStatusListener(nullptr);
    window->SetStyleColourSink(nullptr);
    window.reset();
    dui::CResourceManager::GetInstance().Release();
    SimulatedProducts::Instance().UnplugAll();
    return result;
}
