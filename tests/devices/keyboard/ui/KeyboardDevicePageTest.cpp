// The keyboard's device object on its page, against the simulated keyboard: page binding,
// connection, frames on the page and to the keyboard, keyboard events, the lighting controls and
// clean destruction with its threads running.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "../../../ui/UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "devices/keyboard/ui/KeyboardKeySetPanel.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "hid/UsbDeviceTables.h"
#include "hid/VirtualHidBus.h"
#include "lighting/LightingModes.h"
#include "lighting/ui/CColorSelectWnd.h"
#include "lighting/ui/CLightControlUI.h"
#include "macros/MacroEvent.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroUpload.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "profiles/ProfileListStore.h"
#include "profiles/ui/DeviceProfilePanel.h"
#include "protocol/CommandPacket.h"
#include "sim/SimKeyboardProduct.h"
#include "sim/SimulatedProducts.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMainWnd.h"
#include "ui/CSelectPanelUI.h"
#include "ui/DeviceClockAdapter.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
constexpr const char* kCableEvents = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col03";
constexpr const char* kReceiverPath = "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04";
constexpr uint8_t kStreamLighting = 0x12;
constexpr int kKeyboardRow = 1;  // device option and page table row of the keyboard
constexpr int kStaticMode = 6;
constexpr int kWaveMode = 1;
constexpr LightValue kRed{0xFF, 0x00, 0x00, 0xFF};

// A window whose layouts know the keyboard page's tags.
class PageWindow : public dui::test::TestWindow {
public:
    PageWindow()
        : TestWindow(
              QStringLiteral("<Window size=\"900,700\"><VerticalLayout name=\"root\"/></Window>")) {
    }
    dui::CControlUI* CreateControl(const QString& className) override {
        if (className.compare(QLatin1String("OstrevanKeyboardDevice"), Qt::CaseInsensitive) == 0) {
            return new COstrevanKeyboardDevice();
        }
        return CreateDeviceControl(className);
    }
};

class KeyboardDevicePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        window = std::make_unique<PageWindow>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("keyboard page")));
    }
    void TearDown() override {
        // The page goes with the window: the device object stops its threads on the way.
        window.reset();
    }

    // A page from layout file or text, set up as the main window sets up a device object.
    COstrevanKeyboardDevice* Build(const QString& layout) {
        const DevicePageEntry& page = DevicePageTable()[kKeyboardRow];
        auto* built = dynamic_cast<COstrevanKeyboardDevice*>(
            dui::CDialogBuilder().Create(layout, {}, window.get(), &window->GetPaintManager()));
        if (built == nullptr) {
            return nullptr;
        }
        window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(built);
        built->SetPageXml(page.pageXml);
        built->SetKeyCount(page.keyCount);
        built->SetLightCount(page.lightCount);
        built->SetFamilyIndex(kKeyboardRow);
        built->SetFamilyName("keyboard");
        built->SetProfileName("profile1");
        built->SetLightName(page.lightName);
        UsbDeviceEntry entry;
        entry.deviceKind = kKindKeyboard;
        built->SetIdentity(entry);
        built->InitDevicePage();
        return built;
    }
    COstrevanKeyboardDevice* BuildKeyboardPage() {
        return Build(QStringLiteral("XML/DeviceXml/keyboarddevice.xml"));
    }
    // The keyboard page on the simulated keyboard's cable or receiver, connected.
    COstrevanKeyboardDevice* ConnectedPage(SimPath path = SimPath::Cable) {
        EXPECT_TRUE(keyboard.Plug(path));
        COstrevanKeyboardDevice* device = BuildKeyboardPage();
        EXPECT_NE(device, nullptr);
        if (device == nullptr) {
            return nullptr;
        }
        const bool cable = path == SimPath::Cable;
        EXPECT_TRUE(device->Channel().OpenPath(cable ? kCablePath : kReceiverPath,
                                               cable ? kLinkWired : kLinkReceiver));
        device->OnConnected();
        // The picture is painted only where it can be seen.
        window->Show();
        return device;
    }
    // A settings or profile event from the keyboard as its synchronisation thread hands it on,
    // then the reconnection its timer runs.
    void DeliverAndReconnect(COstrevanKeyboardDevice& device, uint16_t event) {
        device.Controller().Events().Handle(KeyboardController::kCableLink, event);
        QCoreApplication::processEvents();
        device.OnReconnected();
    }
    // The keyboard page on screen with its light thread stopped, so that only the test's own
    // lights change; every light is first painted once.
    COstrevanKeyboardDevice* StillPicture() {
        COstrevanKeyboardDevice* device = ConnectedPage();
        if (device == nullptr) {
            return nullptr;
        }
        device->StopLightThread();
        for (int position = 0; position < kKeyboardLightCount; ++position) {
            device->SetLightValue(position, kRed);
        }
        device->PresentFrame();
        Flush();
        return device;
    }
    // Lets Qt paint what was asked for.
    static void Flush() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    KeyPicture& PictureOf(COstrevanKeyboardDevice& device) {
        return dynamic_cast<CSelectPanelUI&>(*device.KeyPanel()).Picture();
    }
    LightValue Painted(COstrevanKeyboardDevice& device, int position) {
        auto* indicator = dynamic_cast<ILightIndicator*>(device.LightControl(position));
        return indicator != nullptr ? indicator->GetLightValue() : LightValue{};
    }
    void ShowStatic(COstrevanKeyboardDevice& device, LightValue colour) {
        LightingState state = device.LightingEngine().Lighting();
        state.mode = kStaticMode;
        state.brightness = 4;
        state.red = colour.red;
        state.green = colour.green;
        state.blue = colour.blue;
        device.ChangeLighting(state);
    }
    // The active settings record as the keyboard holds it.
    std::array<uint8_t, 34> Record() const {
        const SimKeyboardMemory memory = keyboard.Memory();
        std::array<uint8_t, 34> record{};
        std::copy_n(memory.config.begin(), record.size(), record.begin());
        return record;
    }

    ui::test::UserDataFolder userData;
    SimKeyboardProduct keyboard;
    std::unique_ptr<PageWindow> window;
};

TEST_F(KeyboardDevicePageTest, KeysAndLightsAreBoundByNameOrUserData) {
    COstrevanKeyboardDevice* device =
        Build(QStringLiteral("<OstrevanKeyboardDevice><VerticalLayout>"
                             "<Container name=\"keyboard_device_key_light\">"
                             "<DeviceKeyButton name=\"key_5\" userdata=\"light_7\"/>"
                             "<DeviceKeyButton name=\"LIGHT_3\"/>"
                             "<DeviceKeyButton name=\"key_170\"/>"
                             "<DeviceKeyButton name=\"key_169\"/>"
                             "</Container></VerticalLayout></OstrevanKeyboardDevice>"));
    ASSERT_NE(device, nullptr);
    dui::CControlUI* both = device->KeyControl(5);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetName(), QStringLiteral("key_5"));
    EXPECT_EQ(device->LightControl(7), both);
    EXPECT_EQ(Painted(*device, 7), (LightValue{0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_NE(device->LightControl(3), nullptr);
    EXPECT_EQ(device->LightControl(3)->GetName(), QStringLiteral("LIGHT_3"));
    EXPECT_NE(device->KeyControl(169), nullptr);
    EXPECT_EQ(device->KeyPanel(), window->Find(QStringLiteral("keyboard_device_key_light")));
}

TEST_F(KeyboardDevicePageTest, TheProgramPageBindsItsPictureAndFillsTheEffectCombo) {
    COstrevanKeyboardDevice* device = BuildKeyboardPage();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device->KeyControl(0), nullptr);
    EXPECT_NE(device->LightControl(0), nullptr);
    EXPECT_NE(device->KeyControl(COstrevanKeyboardDevice::kFnKeyPosition), nullptr);
    auto* combo = window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"));
    ASSERT_NE(combo, nullptr);
    const BuiltInEffectList& modes = device->Controller().ModeNumbers();
    ASSERT_GT(modes.Size(), 30u);
    ASSERT_EQ(combo->GetCount(), static_cast<int>(modes.Size()));
    for (int i = 0; i < combo->GetCount(); ++i) {
        EXPECT_EQ(combo->GetItemAt(i)->IsVisible(), modes.Visible()[static_cast<size_t>(i)]) << i;
    }
    for (const char* name :
         {"deng_light_slider", "deng_speed_slider", "color_option_0", "polling_rate_option_3",
          "winlockflag_option", "wflag_option", "6flag_option"}) {
        EXPECT_NE(window->Find(QLatin1String(name)), nullptr) << name;
    }
}

TEST_F(KeyboardDevicePageTest, TheFnKeyIsOfferedOnTheLightingPageOnly) {
    COstrevanKeyboardDevice* device = BuildKeyboardPage();
    ASSERT_NE(device, nullptr);
    dui::CControlUI* fn = device->KeyControl(COstrevanKeyboardDevice::kFnKeyPosition);
    ASSERT_NE(fn, nullptr);
    device->SetFunctionPage(2);
    EXPECT_FALSE(fn->IsEnabled());
    device->SetFunctionPage(1);
    EXPECT_TRUE(fn->IsEnabled());
}

TEST_F(KeyboardDevicePageTest, ConnectingReadsTablesAndSettingsAndStartsTheLightThread) {
    keyboard.EditMemory([](SimKeyboardMemory& memory) {
        memory.Record(0)[1] = 11;  // colour cycle
        memory.Record(0)[2] = 2;
        memory.Record(0)[22] = 2;  // polling rate option 2
    });
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    EXPECT_GT(device->Controller().Maps().SlotCount(), 0u);
    EXPECT_EQ(device->LightingEngine().Lighting().mode, 11);
    EXPECT_EQ(device->LightingEngine().Lighting().brightness, 2);
    EXPECT_TRUE(device->LightThreadRunning());
    // The page shows what was read, and the profile keeps it.
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"))->GetCurSel(),
              11);
    EXPECT_EQ(device->Profile().GetLightInfo().SelectItem, 11);
    EXPECT_TRUE(std::filesystem::exists(device->GetProfilePath()));
    // A second connection restarts the thread rather than adding one.
    device->OnConnected();
    EXPECT_TRUE(device->LightThreadRunning());
}

TEST_F(KeyboardDevicePageTest, WithoutAChosenProfileTheProfileListsCurrentOneIsUsed) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    COstrevanKeyboardDevice* device = BuildKeyboardPage();
    ASSERT_NE(device, nullptr);
    device->SetProfileName("");
    device->OnConnected();
    CProfileListStore list;
    list.SetPaths(device->UserFolder(), device->DefaultProfileFile());
    ASSERT_EQ(list.GetProfileCount(), 1);
    list.InitProfileList();
    ASSERT_FALSE(list.GetCurrentProfileId().empty());
    EXPECT_EQ(device->ProfileName(), list.GetCurrentProfileId());
    EXPECT_EQ(std::filesystem::path(device->GetProfilePath()), list.GetProfilePathAt(0));
    EXPECT_TRUE(std::filesystem::exists(device->GetProfilePath()));
}

TEST_F(KeyboardDevicePageTest, TheFrameIsPaintedOnTheLightingPageAndBlackElsewhere) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    ShowStatic(*device, kRed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            device->PresentFrame();
            return Painted(*device, 0) == kRed;
        },
        5000));
    EXPECT_EQ(Painted(*device, 60), kRed);
    device->LightControl(60)->SetVisible(false);
    device->PresentFrame();
    EXPECT_EQ(Painted(*device, 60), LightValue{});
    // The picture goes on without the window's focus.
    device->SetWindowFocus(0);
    const LightValue blue{0, 0, 0xFF, 0xFF};
    ShowStatic(*device, blue);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device->LightingEngine().CopyFrame()[0] == blue; }, 5000));
    device->PresentFrame();
    EXPECT_EQ(Painted(*device, 0), blue);
    device->SetFunctionPage(2);
    device->PresentFrame();
    EXPECT_EQ(Painted(*device, 0), LightValue{});
}

TEST_F(KeyboardDevicePageTest, AFrameFillsOnlyTheChangedLightsInOnePassWithoutLayingOutText) {
    COstrevanKeyboardDevice* device = StillPicture();
    ASSERT_NE(device, nullptr);
    const KeyPicture& picture = PictureOf(*device);
    const KeyPicture::Counters before = picture.GetCounters();
    ASSERT_GT(before.paints, 0);

    const LightValue amber{200, 100, 50, 0xFF};
    for (const int position : {0, 64, 108}) {
        device->SetLightValue(position, amber);
    }
    device->PresentFrame();
    Flush();
    const KeyPicture::Counters after = picture.GetCounters();
    EXPECT_EQ(after.paints, before.paints + 1);
    EXPECT_EQ(after.faceFills, before.faceFills + 3);
    EXPECT_EQ(after.capRenders, before.capRenders);

    // A frame without a change costs nothing; a key whose look changes is drawn alone.
    device->PresentFrame();
    Flush();
    EXPECT_EQ(picture.GetCounters().paints, after.paints);
    device->KeyControl(64)->SetEnabled(false);
    Flush();
    EXPECT_EQ(picture.GetCounters().capRenders, after.capRenders + 1);

    // What is painted is the light's colour on the face, under the key's caption.
    auto* key = dynamic_cast<CDeviceKeyButtonUI*>(device->LightControl(0));
    ASSERT_NE(key, nullptr);
    const QImage shot = device->KeyPanel()->grab().toImage();
    const QRect face = key->FaceRect().translated(-device->KeyPanel()->GetPos().topLeft());
    EXPECT_EQ(shot.pixelColor(face.center().x(), face.top() + 1), QColor(200, 100, 50));
    const QRect cap = key->GetPos().translated(-device->KeyPanel()->GetPos().topLeft());
    EXPECT_NE(shot.pixelColor(cap.topLeft() + QPoint(2, cap.height() / 2)), QColor(200, 100, 50));
}

TEST_F(KeyboardDevicePageTest, NothingIsPaintedWhileTheWindowIsHiddenOrMinimised) {
    COstrevanKeyboardDevice* device = StillPicture();
    ASSERT_NE(device, nullptr);
    const KeyPicture& picture = PictureOf(*device);
    const std::pair<const char*, std::function<void()>> away[] = {
        {"hidden", [&] { window->hide(); }},
        {"minimised", [&] { window->showMinimized(); }},
    };
    LightValue colour{10, 20, 30, 0xFF};
    for (const auto& [name, leave] : away) {
        leave();
        Flush();
        const int paints = picture.GetCounters().paints;
        ++colour.red;
        device->SetLightValue(0, colour);
        device->PresentFrame();
        Flush();
        EXPECT_EQ(picture.GetCounters().paints, paints) << name;
        EXPECT_EQ(Painted(*device, 0), kRed) << name;

        window->showNormal();
        window->Show();
        device->PresentFrame();
        Flush();
        EXPECT_EQ(Painted(*device, 0), colour) << name;
        EXPECT_GT(picture.GetCounters().paints, paints) << name;
        device->SetLightValue(0, kRed);
        device->PresentFrame();
    }
}

// The keyboard runs the wave itself: its frames are computed only while the lighting tab's
// picture is on screen; a streamed mode is computed whatever shows.
TEST_F(KeyboardDevicePageTest, TheLightThreadRestsWhileNothingTakesItsFrames) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    LightingState wave = device->LightingEngine().Lighting();
    wave.mode = kWaveMode;
    wave.brightness = 4;
    wave.speed = 4;
    device->ChangeLighting(wave);
    const auto frame = [&] { return device->LightingEngine().CopyFrame(); };
    // True once two frames 50 ms apart differ (animating) or match (at rest).
    const auto animating = [&](bool expected) {
        return QTest::qWaitFor(
            [&] {
                const KeyboardFrame before = frame();
                QTest::qWait(50);
                return (frame() != before) == expected;
            },
            5000);
    };
    const std::pair<const char*, std::function<void()>> unseen[] = {
        {"system tab", [&] { device->SetFunctionPage(2); }},
        {"window hidden", [&] { window->hide(); }},
    };
    for (const auto& [name, leave] : unseen) {
        device->PresentFrame();
        ASSERT_TRUE(device->WantsLiveFrames()) << name;
        ASSERT_TRUE(animating(true)) << name;

        leave();
        device->PresentFrame();
        EXPECT_FALSE(device->WantsLiveFrames()) << name;
        ASSERT_TRUE(animating(false)) << name;
        const KeyboardFrame rested = frame();
        QTest::qWait(300);
        EXPECT_EQ(frame(), rested) << name;

        device->SetFunctionPage(1);
        window->Show();
    }
    // Shown again, the wave goes on at once.
    device->PresentFrame();
    EXPECT_TRUE(device->WantsLiveFrames());
    EXPECT_TRUE(animating(true));

    LightingState audio = wave;
    audio.mode = KeyboardMode::kAudio;
    device->ChangeLighting(audio);
    window->hide();
    device->PresentFrame();
    EXPECT_TRUE(device->WantsLiveFrames());
}

TEST_F(KeyboardDevicePageTest, ClicksOnTheKeysOfThePictureReachThePage) {
    COstrevanKeyboardDevice* device = StillPicture();
    ASSERT_NE(device, nullptr);
    for (const int position : {0, 64, 108}) {
        dui::CControlUI* key = device->KeyControl(position);
        ASSERT_NE(key, nullptr);
        // Through the window, so Qt finds the key under the pointer as it does for a user.
        const QPoint centre = key->mapTo(window.get(), key->rect().center());
        window->notes.clear();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(window->Senders(dui::DUI_MSGTYPE_CLICK), std::vector<QString>{key->GetName()})
            << position;
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(window->Senders(dui::DUI_MSGTYPE_DBCLICK), std::vector<QString>{key->GetName()})
            << position;
    }
}

TEST_F(KeyboardDevicePageTest, InTheAudioModeTheFrameIsStreamedAtEachLightsIndex) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    device->StopLightThread();  // the frame stays as set here
    LightingState state = device->LightingEngine().Lighting();
    state.mode = KeyboardMode::kAudio;
    device->SetLightingMode(state);
    const int position = 64;  // A
    const uint8_t led = device->Controller().Maps().LedOfPosition()[position];
    ASSERT_NE(led, 255);
    device->SetLightValue(position, LightValue{200, 100, 50, 128});
    const size_t from = keyboard.Requests().size();
    device->PresentFrame();
    ASSERT_TRUE(device->Controller().Streamer().WaitIdle(10s));
    std::vector<uint8_t> frame(512, 0);
    size_t packets = 0;
    const auto requests = keyboard.Requests();
    for (size_t i = from; i < requests.size(); ++i) {
        const auto& packet = requests[i];
        if (packet[3] != kStreamLighting) {
            continue;
        }
        ++packets;
        const size_t offset = packet[5] | (packet[6] << 8);
        for (size_t b = 0; b < packet[4] && offset + b < frame.size(); ++b) {
            frame[offset + b] = packet[CommandPacket::kPayload + b];
        }
    }
    ASSERT_GT(packets, 0u);
    EXPECT_EQ(frame[3 * led], 200 * 128 / 256);
    EXPECT_EQ(frame[3 * led + 1], 100 * 128 / 256);
    EXPECT_EQ(frame[3 * led + 2], 50 * 128 / 256);
}

TEST_F(KeyboardDevicePageTest, ASettingsChangeOnTheKeyboardIsReadBackThroughTheReconnectTimer) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    auto* item = dynamic_cast<CDeviceOptionUI*>(
        dui::CDialogBuilder().Create(QStringLiteral("XML/CustomControlXML/DeviceOption.xml"), {},
                                     window.get(), &window->GetPaintManager()));
    ASSERT_NE(item, nullptr);
    window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(item);
    item->SetDevice(device, std::make_unique<DeviceClockAdapter>(*device), nullptr);
    device->SetSelectorItem(item);
    {
        std::lock_guard lock(device->NotifyLock(kLinkWired));
        ASSERT_TRUE(device->NotifyChannel().Wired().Open(kCableEvents, true, true, true, false));
    }
    device->StartSyncThread(kLinkWired);
    ASSERT_TRUE(device->Controller().ConsumerInterfaceOpen(KeyboardController::kCableLink));
    keyboard.ChangeMode(21);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return device->LightingEngine().Lighting().mode == 21; }, 5000));
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"))->GetCurSel(),
              21);
    // The reader reads through the handle the device holds, not a second one of its own.
    device->NotifyChannel().Wired().Close();
    EXPECT_FALSE(device->Controller().ConsumerInterfaceOpen(KeyboardController::kCableLink));
    device->StopSyncThread(kLinkWired);
    EXPECT_FALSE(device->Controller().ConsumerInterfaceOpen(KeyboardController::kCableLink));
}

// A keyboard that cannot answer is never taken to hold zeros: the profile stays as it was, and
// the next write still carries the keyboard's own bytes.
TEST_F(KeyboardDevicePageTest, ASettingsEventTheKeyboardCannotAnswerChangesNothing) {
    keyboard.EditMemory([](SimKeyboardMemory& memory) {
        memory.Record(0)[12] = 0x5A;
        memory.Record(0)[30] = 0xA5;
    });
    COstrevanKeyboardDevice* device = ConnectedPage(SimPath::Receiver);
    ASSERT_NE(device, nullptr);
    device->StopLightThread();
    const std::string saved = ReadBytes(device->GetProfilePath());
    const LightingState lights = device->LightingEngine().Lighting();
    const KeyboardSystemStages stages = device->SystemStages();
    const std::pair<const char*, std::function<void(bool)>> failures[] = {
        {"receiver unlinked", [&](bool on) { keyboard.SetLinked(!on); }},
        {"channel closed", [&](bool on) { device->Channel().SetOpen(!on); }},
    };
    for (const auto& [what, fail] : failures) {
        fail(true);
        DeliverAndReconnect(*device, 0x0401);
        EXPECT_EQ(ReadBytes(device->GetProfilePath()), saved) << what;
        EXPECT_EQ(device->LightingEngine().Lighting(), lights) << what;
        EXPECT_EQ(device->SystemStages(), stages) << what;
        fail(false);
        ASSERT_EQ(device->WriteSystemSettings(), kCommandSuccess) << what;
        EXPECT_EQ(Record()[12], 0x5A) << what;
        EXPECT_EQ(Record()[30], 0xA5) << what;
    }
}

// The keyboard switching its profile makes the program take the profile list's current profile
// and its key list; a settings change alone keeps the profile.
TEST_F(KeyboardDevicePageTest, AProfileSwitchOnTheKeyboardLoadsTheListsCurrentProfile) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    CProfileListStore list;
    list.SetPaths(device->UserFolder(), device->DefaultProfileFile());
    ASSERT_EQ(list.InitProfileList(), ProfileListResult::Ok);
    ASSERT_EQ(list.NewProfile("Other"), ProfileListResult::Ok);
    const int other = list.FindProfile("Other");
    ASSERT_EQ(list.SelectProfile(other), ProfileListResult::Ok);
    const auto otherFile = list.GetProfilePathAt(other);
    Json::Value document = JsonFile::ReadJson(otherFile);
    document["Device"][0]["KeyList"][1]["Assignment"] = 0x3000E2;
    ASSERT_TRUE(JsonFile::WriteJson(otherFile, document));

    const std::string before = device->ProfileName();
    DeliverAndReconnect(*device, 0x0401);
    EXPECT_EQ(device->ProfileName(), before);
    DeliverAndReconnect(*device, 0x0402);
    EXPECT_EQ(device->ProfileName(), list.GetCurrentProfileId());
    EXPECT_EQ(std::filesystem::path(device->GetProfilePath()), otherFile);
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("device_profile_combo"))->GetCurSel(),
              other);
    const std::vector<KeyListEntry> keys = device->Profile().GetKeyList();
    ASSERT_GT(keys.size(), 1u);
    EXPECT_EQ(keys[1].assignment, (KeyFunction{0x30, 0x00, 0xE2}));
}

// The user's light library lists its effects after the built-in ones; choosing one gives the
// keyboard the effect-list mode, stores the effect's number and plays its steps on the picture;
// reading the keyboard back keeps the choice. The audio companion's levels colour mode 30.
TEST_F(KeyboardDevicePageTest, UserEffectsAndTheHostColourHaveTheirSources) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    COstrevanKeyboardDevice* device = BuildKeyboardPage();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(JsonFile::WriteJson(device->LightLibraryFile(), JsonFile::ParseJson(R"(
        {"LightInfo": [[{"LightName": "Dusk", "Guid": "dusk"},
                        {"LightName": "Sunrise", "Guid": "sunrise"}]]})")));
    for (const auto& [guid, green] : {std::pair{"dusk", 0}, std::pair{"sunrise", 96}}) {
        Json::Value steps = JsonFile::ParseJson(R"({"LEDEffectList": [
            {"LEDREGMode": 1, "LEDBrightness": 4, "LEDSpeed": 4, "red": 48, "blue": 0,
             "Time": 100000, "Cyle": 0}]})");
        steps["LEDEffectList"][0]["green"] = green;
        ASSERT_TRUE(
            JsonFile::WriteJson(device->UserFolder() / (std::string(guid) + ".light"), steps));
    }
    ASSERT_TRUE(device->Channel().OpenPath(kCablePath, kLinkWired));
    device->OnConnected();
    window->Show();
    device->SetFunctionPage(1);
    const int builtIns = static_cast<int>(device->Controller().ModeNumbers().Size());
    auto* combo = window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"));
    ASSERT_EQ(combo->GetCount(), builtIns + 2);
    EXPECT_EQ(combo->GetItemAt(builtIns + 1)->GetText(), QStringLiteral("Sunrise"));

    const auto plays = [&](LightValue colour) {
        return QTest::qWaitFor(
            [&] {
                device->PresentFrame();
                return device->LightingEngine().CopyFrame()[0] == colour &&
                       Painted(*device, 0) == colour;
            },
            5000);
    };
    combo->SelectItem(builtIns + 1);
    EXPECT_EQ(Record()[1], KeyboardMode::kEffectList);
    EXPECT_EQ(device->Profile().GetLightInfo().SelectItem, builtIns + 1);
    EXPECT_TRUE(plays(LightValue{48, 96, 0, 255}));
    device->Controller().ReadSettings();
    EXPECT_EQ(device->LightingEngine().Lighting().mode, builtIns + 1);
    EXPECT_EQ(device->Profile().GetLightInfo().SelectItem, builtIns + 1);

    // A user effect the library no longer has is shown as no effect, not the one before.
    LightingState gone = device->LightingEngine().Lighting();
    gone.mode = static_cast<uint8_t>(builtIns + 5);
    device->LightingPanel().Show(gone);
    EXPECT_EQ(combo->GetCurSel(), -1);

    // The effect-list item itself plays the first user effect.
    combo->SelectItem(KeyboardMode::kEffectList);
    EXPECT_EQ(Record()[1], KeyboardMode::kEffectList);
    EXPECT_TRUE(plays(LightValue{48, 0, 0, 255}));

    LightingState state = device->LightingEngine().Lighting();
    state.mode = KeyboardMode::kHostColour;
    device->ChangeLighting(state);
    COstrevanUSBDevice& asDevice = *device;
    const int32_t levels[] = {10, 20, 30, 0, 0, 0};
    asDevice.FeedAudioLevels(levels);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return device->LightingEngine().CopyFrame()[0] == (LightValue{10, 20, 30, 255});
        },
        5000));
}

TEST_F(KeyboardDevicePageTest, LightingControlsChangeTheKeyboardsSettingsRecordAndProfile) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    auto* combo = window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"));
    combo->SelectItem(kStaticMode);
    EXPECT_EQ(Record()[1], kStaticMode);
    EXPECT_EQ(device->LightingEngine().Lighting().mode, kStaticMode);
    EXPECT_EQ(device->Profile().GetLightInfo().SelectItem, kStaticMode);

    window->GetPaintManager().SendNotify(window->Find(QStringLiteral("color_option_3")),
                                         dui::DUI_MSGTYPE_CLICK);
    const auto record = Record();
    EXPECT_EQ(record[6], 0x00);
    EXPECT_EQ(record[7], 0xFF);
    EXPECT_EQ(record[8], 0x00);

    auto* speed = window->Find<dui::CSliderUI>(QStringLiteral("deng_speed_slider"));
    speed->SetValue(1);
    window->GetPaintManager().SendNotify(speed, dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(Record()[3], 4 - 1);
    EXPECT_EQ(device->Profile().GetLightInfo().Speed, 1);
    // The picture follows: the keys turn green.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            device->PresentFrame();
            return Painted(*device, 0) == (LightValue{0, 0xFF, 0, 0xFF});
        },
        5000));
}

TEST_F(KeyboardDevicePageTest, SystemSettingsAreStoredAndWritten) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    KeyboardSystemStages stages = device->SystemStages();
    stages.PollingRate = 3;
    stages.WinFlag = 1;
    device->ChangeSystemStages(stages);
    EXPECT_EQ(Record()[22], 3);
    EXPECT_EQ(Record()[21], 1);
    EXPECT_EQ(device->Profile().GetSystemStages().PollingRate, 3);
}

TEST_F(KeyboardDevicePageTest, RestoringTheDefaultProfileReplacesTheUsersAndShowsIt) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    const Json::Value defaults = JsonFile::ReadJson(device->DefaultProfileFile());
    const int defaultMode = defaults["Device"][0]["LightInfo"]["SelectItem"].asInt();
    ASSERT_NE(defaultMode, kStaticMode);
    ShowStatic(*device, kRed);
    // The profile's own name and identifier, as the profile list writes them.
    Json::Value mine = JsonFile::ReadJson(device->GetProfilePath());
    ASSERT_EQ(mine["Device"][0]["LightInfo"]["SelectItem"], kStaticMode);
    mine["profilename"] = "Mine";
    mine["profileUUID"] = "profile1";
    ASSERT_TRUE(JsonFile::WriteJson(device->GetProfilePath(), mine));
    device->RestoreDefaultProfile();
    const Json::Value restored = JsonFile::ReadJson(device->GetProfilePath());
    EXPECT_EQ(restored["Device"][0]["LightInfo"]["SelectItem"], defaultMode);
    EXPECT_EQ(restored["profilename"], "Mine");
    EXPECT_EQ(restored["profileUUID"], "profile1");
    EXPECT_EQ(device->LightingEngine().Lighting().mode, defaultMode);
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"))->GetCurSel(),
              defaultMode);
}

TEST_F(KeyboardDevicePageTest, DestroyingThePageWithItsThreadsRunningIsClean) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    {
        std::lock_guard lock(device->NotifyLock(kLinkWired));
        ASSERT_TRUE(device->NotifyChannel().Wired().Open(kCableEvents, true, true, true, false));
    }
    device->StartSyncThread(kLinkWired);
    LightingState state = device->LightingEngine().Lighting();
    state.mode = KeyboardMode::kAudio;
    device->SetLightingMode(state);
    device->PresentFrame();
    keyboard.PressKey(4);
    ASSERT_TRUE(device->LightThreadRunning());
    window->Find<dui::CContainerUI>(QStringLiteral("root"))->Remove(device);
    // Events still on their way reach nothing.
    keyboard.ChangeMode(3);
    QTest::qWait(100);
}

// The keyboard in the program's own window, plugged in as the simulated product.
class KeyboardInMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* device = dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
                return device != nullptr && device->LightThreadRunning();
            },
            10000));
        keyboard = dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
    }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
    }
    dui::COptionUI* Option(const char* name) {
        return dynamic_cast<dui::COptionUI*>(keyboard->FindControl(QLatin1String(name)));
    }
    // The settings record as the keyboard holds it now.
    KeyboardSettingsRecord ReadBack() {
        keyboard->Controller().ReadSettings();
        return keyboard->Controller().Settings().Record();
    }

    ui::test::UserDataFolder userData;
    std::unique_ptr<CMainWnd> window;
    COstrevanKeyboardDevice* keyboard = nullptr;
};

TEST_F(KeyboardInMainWindowTest, SystemSettingOptionsAreStoredAndWrittenToTheKeyboard) {
    ASSERT_NE(Option("polling_rate_option_2"), nullptr);
    Option("polling_rate_option_2")->Selected(true);
    Option("winlockflag_option")->Selected(true);
    EXPECT_EQ(keyboard->Profile().GetSystemStages().PollingRate, 2);
    EXPECT_EQ(keyboard->Profile().GetSystemStages().WinFlag, 1);
    const KeyboardSettingsRecord record = ReadBack();
    EXPECT_EQ(record[KeyboardLayout::kPollingRate], 2);
    EXPECT_EQ(record[21], 1);
    Option("winlockflag_option")->Selected(false);
    EXPECT_EQ(ReadBack()[21], 0);
}

// The System tab shows the keyboard's own settings (the factory keyboard polls at option 3,
// the default profile says 0) and follows a change made on the keyboard.
TEST_F(KeyboardInMainWindowTest, TheSystemTabShowsWhatTheKeyboardHolds) {
    ASSERT_NE(Option("polling_rate_option_3"), nullptr);
    EXPECT_TRUE(Option("polling_rate_option_3")->IsSelected());
    EXPECT_FALSE(Option("polling_rate_option_0")->IsSelected());
    EXPECT_EQ(keyboard->Profile().GetSystemStages().PollingRate, 3);

    SimKeyboardProduct* product = SimulatedProducts::Instance().Keyboard();
    product->EditMemory([](SimKeyboardMemory& memory) {
        memory.Record(0)[KeyboardLayout::kPollingRate] = 1;
        memory.Record(0)[KeyboardLayout::kSixKey] = 1;
    });
    product->SendEvent(0x0401);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Option("polling_rate_option_1")->IsSelected(); }, 5000));
    EXPECT_FALSE(Option("polling_rate_option_3")->IsSelected());
    EXPECT_TRUE(Option("6flag_option")->IsSelected());
    EXPECT_EQ(keyboard->Profile().GetSystemStages().PollingRate, 1);
}

// Keys carry their names in the interface language where the name fits the cap, else the
// skin's short legend; the key panel follows too.
TEST_F(KeyboardInMainWindowTest, ALanguageChangeRenamesTheKeysOfThePictureAndThePanel) {
    window->ShowWindow(true);
    QApplication::processEvents();
    auto* backspace = dynamic_cast<CDeviceKeyButtonUI*>(keyboard->KeyControl(34));
    auto* numLock = dynamic_cast<CDeviceKeyButtonUI*>(keyboard->KeyControl(38));
    ASSERT_NE(backspace, nullptr);
    ASSERT_NE(numLock, nullptr);
    EXPECT_EQ(backspace->ShownCaption(), QStringLiteral("Backspace"));
    EXPECT_EQ(numLock->ShownCaption(), QStringLiteral("Num"));  // "Num Lock" does not fit
    auto* left = dynamic_cast<CDeviceKeyButtonUI*>(keyboard->KeyControl(113));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->ShownCaption(), QStringLiteral("←"));  // a symbol needs no words
    keyboard->SetFunctionPage(2);
    keyboard->SelectEditedKey(34);
    dui::CControlUI* label = keyboard->FindControl(QStringLiteral("keyset_key_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), QStringLiteral("Backspace"));

    window->SendMessage(mainwnd::kMsgLanguageChanged, 1);
    EXPECT_EQ(backspace->ShownCaption(), QStringLiteral("退格"));
    EXPECT_TRUE(backspace->GetToolTip().startsWith(QStringLiteral("退格")));
    EXPECT_EQ(label->GetText(), QStringLiteral("退格"));
    window->SendMessage(mainwnd::kMsgLanguageChanged, 0);
    EXPECT_EQ(backspace->ShownCaption(), QStringLiteral("Backspace"));
}

TEST_F(KeyboardInMainWindowTest, AModeChangedOnTheKeyboardShowsOnThePage) {
    SimulatedProducts::Instance().Keyboard()->ChangeMode(kStaticMode);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return keyboard->LightingEngine().Lighting().mode == kStaticMode; }, 5000));
    auto* combo = dynamic_cast<dui::CComboUI*>(
        keyboard->FindControl(QStringLiteral("light_combo_modeSelect")));
    EXPECT_EQ(combo->GetCurSel(), kStaticMode);
}

}  // namespace

namespace {

TEST_F(KeyboardDevicePageTest, TheMacrosTheProfilesKeysPlayGoToTheKeyboard) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    MacroLibrary library(device->UserFolder());
    ASSERT_EQ(library.AddMacro("unused").result, MacroStoreResult::Ok);
    ASSERT_EQ(library.AddMacro("played").result, MacroStoreResult::Ok);
    const std::vector<Json::Value> events = {MacroEvent{kMacroEventKey, 4, true, 50}.ToJson()};
    ASSERT_EQ(library.SaveEvents(1, events), MacroStoreResult::Ok);
    device->LoadMacroAndLightLists();
    EXPECT_EQ(device->MacroNames(), (std::vector<std::string>{"unused", "played"}));

    std::vector<KeyListEntry> keys = device->Profile().GetKeyList();
    const auto& slotOfPosition = device->Controller().Maps().SlotOfPosition();
    const auto position = static_cast<size_t>(
        std::find_if(slotOfPosition.begin(), slotOfPosition.end(),
                     [](uint8_t slot) { return slot != KeyboardKeyMaps::kNone; }) -
        slotOfPosition.begin());
    ASSERT_LT(position, keys.size());
    keys[position].assignment = {kFunctionMacroMode, 1, 0};
    device->Profile().SetKeyList(keys);
    EXPECT_EQ(device->UploadMacros(), kMacroUploadDone);
    // Only the played macro, in slot 0: header, one offset, one record of one event.
    const std::vector<uint8_t> expected = {0xAA, 0x55, 26, 0,  1, 0, 0, 0, 0, 0,  0, 0,    0,
                                           0,    0,    0,  18, 0, 1, 0, 0, 0, 50, 0, 0x8A, 4};
    const SimKeyboardMemory memory = keyboard.Memory();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), memory.macros.begin()));
}

// Applying a profile binds to the keyboard asked: its keys, settings and lighting go to that
// keyboard, after the settings record and with the key table last.
TEST_F(KeyboardDevicePageTest, ApplyingAProfileWritesItsKeysAndSettingsToTheKeyboard) {
    COstrevanKeyboardDevice* device = ConnectedPage();
    ASSERT_NE(device, nullptr);
    CProfileListStore list;
    list.SetPaths(device->UserFolder(), device->DefaultProfileFile());
    ASSERT_EQ(list.InitProfileList(), ProfileListResult::Ok);
    ASSERT_EQ(list.NewProfile("Gaming"), ProfileListResult::Ok);
    const int gaming = list.FindProfile("Gaming");
    ASSERT_EQ(list.SelectProfile(gaming), ProfileListResult::Ok);
    {
        CKeyboardProfiledata other;
        other.SetDefaultProfilePath(device->DefaultProfileFile());
        other.SetProfilePath(list.GetProfilePathAt(gaming));
        other.LoadSection(list.GetProfilePathAt(gaming));
        ASSERT_TRUE(SetProfileKey(other, 1, KeyFunction{kFunctionConsumer, 0xE2, 0}));
        LightInfo light = other.GetLightInfo();
        light.SelectItem = kStaticMode;
        other.SetLightInfo(light);
        ASSERT_TRUE(other.Save());
    }
    const size_t before = keyboard.Requests().size();
    int reported = 0;
    const KeyboardFlowResult result =
        device->ApplyProfile(list.GetCurrentProfileId(), [&reported](int) { ++reported; });
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(reported, 0);  // no macros to send, nothing to say
    const SimKeyboardMemory memory = keyboard.Memory();
    const int slot = SimKeyboardMemory::FactorySlotOf(1);
    EXPECT_EQ(memory.keyTable[3 * slot], kFunctionConsumer);
    EXPECT_EQ(memory.keyTable[3 * slot + 1], 0xE2);
    EXPECT_EQ(Record()[1], kStaticMode);
    EXPECT_EQ(device->LightingEngine().Lighting().mode, kStaticMode);
    // The settings record went out before the key table.
    const auto requests = keyboard.Requests();
    size_t lastRecord = 0;
    size_t firstTable = requests.size();
    for (size_t i = before; i < requests.size(); ++i) {
        if (requests[i][3] == kCmdWriteConfig) {
            lastRecord = i;
        }
        if (requests[i][3] == kCmdWriteKeyTable && firstTable == requests.size()) {
            firstTable = i;
        }
    }
    EXPECT_GT(lastRecord, before);
    EXPECT_LT(lastRecord, firstTable);
    EXPECT_LT(firstTable, requests.size());
}

}  // namespace

namespace {

constexpr int kMediaCategoryItem = 6;  // the category combo's media item
constexpr int kPlayItem = 1;           // "media_play" in the media list
constexpr int kKeyboardCategoryItem = 5;

// The key page as a user reaches it: the page shown, the key tab chosen.
class KeyPageTest : public KeyboardDevicePageTest {
protected:
    COstrevanKeyboardDevice* KeyPage() {
        COstrevanKeyboardDevice* device = ConnectedPage();
        if (device != nullptr) {
            window->Show();
            device->SetFunctionPage(2);
        }
        return device;
    }
    void Click(const QString& name) {
        QApplication::processEvents();  // a control just shown is laid out first
        dui::CControlUI* control = window->Find(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        ASSERT_TRUE(control->IsEnabled()) << name.toStdString();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    void ClickKey(COstrevanKeyboardDevice& device, int key) {
        QApplication::processEvents();
        dui::CControlUI* button = device.KeyControl(key);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void Choose(const QString& combo, int item) {
        auto* control = window->Find<dui::CComboUI>(combo);
        ASSERT_NE(control, nullptr) << combo.toStdString();
        control->SelectItem(item);
    }
    KeyFunction OnKeyboard(int position) const {
        const SimKeyboardMemory memory = keyboard.Memory();
        const int slot = SimKeyboardMemory::FactorySlotOf(position);
        return {memory.keyTable[3 * slot], memory.keyTable[3 * slot + 1],
                memory.keyTable[3 * slot + 2]};
    }
};

TEST_F(KeyPageTest, AKeyChosenOnThePictureGetsAMediaFunctionSavedToTheKeyboard) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(window->Find(QStringLiteral("keyset_layout"))->IsVisible());
    ClickKey(*device, 1);  // F1
    EXPECT_TRUE(window->Find(QStringLiteral("keyset_layout"))->IsVisible());
    EXPECT_EQ(window->Find(QStringLiteral("keyset_key_label"))->GetText(), QStringLiteral("F1"));
    EXPECT_FALSE(window->Find(QStringLiteral("key_butt_prosave"))->IsEnabled());

    Choose(QStringLiteral("keyset_function_combo"), kMediaCategoryItem);
    Choose(QStringLiteral("keyset_media_combo"), kPlayItem);
    const KeyFunction play{kFunctionConsumer, 0xCD, 0x00};
    EXPECT_EQ(ProfileKey(device->Profile(), 1), play);
    EXPECT_NE(OnKeyboard(1), play);  // nothing sent before "save"
    EXPECT_TRUE(device->KeyControl(1)->GetToolTip().contains(QStringLiteral("Play/Pause")));

    Click(QStringLiteral("key_butt_prosave"));
    EXPECT_EQ(OnKeyboard(1), play);
    EXPECT_FALSE(window->Find(QStringLiteral("key_butt_prosave"))->IsEnabled());
    CKeyboardProfiledata saved;
    saved.SetDefaultProfilePath(device->DefaultProfileFile());
    saved.LoadSection(device->GetProfilePath());
    EXPECT_EQ(ProfileKey(saved, 1), play);

    // Default puts the key's own function back, on the keyboard too.
    Click(QStringLiteral("key_butt_keydefalut"));
    EXPECT_EQ(OnKeyboard(1), (KeyFunction{kFunctionKeyboard, 0, 0x3A}));
}

TEST_F(KeyPageTest, ReassignedKeysAreMarkedOnEveryPageUntilTheirOwnFunctionIsBack) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    auto* f1 = dynamic_cast<CDeviceKeyButtonUI*>(device->KeyControl(1));
    auto* f2 = dynamic_cast<CDeviceKeyButtonUI*>(device->KeyControl(2));
    ASSERT_NE(f1, nullptr);
    ASSERT_NE(f2, nullptr);
    EXPECT_FALSE(f1->EditFlag());
    ClickKey(*device, 1);
    Choose(QStringLiteral("keyset_function_combo"), kMediaCategoryItem);
    Choose(QStringLiteral("keyset_media_combo"), kPlayItem);
    EXPECT_TRUE(f1->EditFlag());
    EXPECT_FALSE(f2->EditFlag());

    // The mark is drawn in the cap's top-right corner, on the lighting page too.
    device->SetFunctionPage(1);
    EXPECT_TRUE(f1->EditFlag());
    const QImage shot = device->KeyPanel()->grab().toImage();
    const auto corner = [&](CDeviceKeyButtonUI* key) {
        const QRect cap = key->GetPos().translated(-device->KeyPanel()->GetPos().topLeft());
        // Well inside the mark, away from its edge.
        const int inset = std::min(cap.width(), cap.height()) / 12 + 1;
        return shot.pixelColor(cap.right() - inset, cap.top() + inset);
    };
    const QColor mark(0xFF, 0x9F, 0x1A);
    EXPECT_EQ(corner(f1), mark);
    EXPECT_NE(corner(f2), mark);

    device->SetFunctionPage(2);
    ClickKey(*device, 1);
    Click(QStringLiteral("key_butt_keydefalut"));
    EXPECT_FALSE(f1->EditFlag());
}

TEST_F(KeyPageTest, CancelUndoesTheUnsentChangesOfTheKey) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    ClickKey(*device, 2);
    const KeyFunction before = *ProfileKey(device->Profile(), 2);
    Choose(QStringLiteral("keyset_function_combo"), kMediaCategoryItem);
    Choose(QStringLiteral("keyset_media_combo"), kPlayItem);
    ASSERT_NE(ProfileKey(device->Profile(), 2), before);
    Click(QStringLiteral("key_butt_keycancel"));
    EXPECT_EQ(ProfileKey(device->Profile(), 2), before);
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("keyset_function_combo"))->GetCurSel(),
              kKeyboardCategoryItem);
    EXPECT_FALSE(window->Find(QStringLiteral("key_butt_keycancel"))->IsEnabled());
}

TEST_F(KeyPageTest, APressedKeyIsCapturedWithTheChosenModifier) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    ClickKey(*device, 3);
    auto* edit = window->Find(QStringLiteral("keyset_keyboard_text_edit"));
    ASSERT_NE(edit, nullptr);
    auto* line = edit->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Control);
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionKeyboard, 0x01, 0}));
    QTest::keyClick(line, Qt::Key_C);
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionKeyboard, 0x01, 0x06}));
    EXPECT_EQ(line->text(), QStringLiteral("C"));
    QTest::keyClick(line, Qt::Key_F13);  // no such key here: nothing changes
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionKeyboard, 0x01, 0x06}));
}

TEST_F(KeyPageTest, TypedValuesAreClampedToTheirRange) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    ClickKey(*device, 4);
    Choose(QStringLiteral("keyset_function_combo"), 4);  // fire
    auto* interval = window->Find(QStringLiteral("keyset_mousefire_interval_edit"));
    ASSERT_NE(interval, nullptr);
    interval->SetText(QStringLiteral("999"));
    Click(QStringLiteral("key_butt_keysave"));
    EXPECT_EQ(ProfileKey(device->Profile(), 4), (KeyFunction{kFunctionFire, 255, 2}));
    EXPECT_EQ(interval->GetText(), QStringLiteral("255"));
}

TEST_F(KeyPageTest, KeyClicksOnTheLightingPageEditNothing) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    device->SetFunctionPage(1);
    ClickKey(*device, 1);
    EXPECT_FALSE(window->Find(QStringLiteral("keyset_layout"))->IsVisible());
    EXPECT_EQ(device->KeySetPanel().EditedKey(), -1);
}

TEST_F(KeyPageTest, MacroMessagesAreFormattedWithTheirNumberOnly) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    std::vector<QString> shown;
    device->SetMessageSink([&shown](const QString& text) { shown.push_back(text); });
    device->ReportMacroResult(3);
    device->ReportMacroResult(-1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("about 3 events")));
    EXPECT_FALSE(shown[0].contains(QStringLiteral("%")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("not enough memory")));
}

}  // namespace

namespace {

// The profile controls of the keyboard page with dialogs that answer as the test says.
class ProfilePanelTest : public KeyPageTest {
protected:
    COstrevanKeyboardDevice* ProfilePage() {
        COstrevanKeyboardDevice* device = KeyPage();
        if (device != nullptr) {
            Connect(*device);
        }
        return device;
    }
    void Connect(COstrevanKeyboardDevice& device) {
        ProfilePanelServices services;
        services.confirm = [this](const QString& key) {
            asked.push_back(key);
            return accept;
        };
        services.message = [this](const QString& key) { told.push_back(key); };
        services.openProfileFile = [this] { return openPath; };
        services.saveProfileFile = [this] { return savePath; };
        device.SetProfileServices(std::move(services));
    }
    std::vector<std::string> Names(COstrevanKeyboardDevice& device) {
        std::vector<std::string> names;
        for (const ProfileEntry& entry : device.ProfilePanel().Store().Entries()) {
            names.push_back(entry.name);
        }
        return names;
    }
    int ComboCount() {
        return window->Find<dui::CComboUI>(QStringLiteral("device_profile_combo"))->GetCount();
    }

    bool accept = true;
    std::vector<QString> asked;
    std::vector<QString> told;
    QString openPath;
    QString savePath;
};

TEST_F(ProfilePanelTest, EachButtonAsksFirstAndChangesTheListOnlyWhenAccepted) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(Names(*device), std::vector<std::string>{"Profile1"});
    Click(QStringLiteral("profile_fun_spread_btn"));
    EXPECT_TRUE(window->Find(QStringLiteral("profile_menu_layout"))->IsVisible());

    accept = false;
    for (const char* button : {"device_add_btn", "device_copy_btn", "device_sub_btn"}) {
        Click(QLatin1String(button));
    }
    EXPECT_EQ(asked,
              (std::vector<QString>{"message_text_27", "message_text_26", "message_text_29"}));
    EXPECT_EQ(Names(*device), std::vector<std::string>{"Profile1"});

    accept = true;
    Click(QStringLiteral("device_add_btn"));
    Click(QStringLiteral("device_copy_btn"));
    EXPECT_EQ(Names(*device), (std::vector<std::string>{"Profile1", "profile2", "Profile1 copy"}));
    EXPECT_EQ(ComboCount(), 3);
    // Neither applies another profile: the keyboard keeps the one it has.
    EXPECT_EQ(device->ProfilePanel().SelectedIndex(), 0);

    Click(QStringLiteral("device_sub_btn"));
    EXPECT_EQ(Names(*device), (std::vector<std::string>{"profile2", "Profile1 copy"}));
    EXPECT_EQ(ComboCount(), 2);
}

TEST_F(ProfilePanelTest, RenameReportsATakenOrBlankName) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    Click(QStringLiteral("profile_fun_spread_btn"));
    Click(QStringLiteral("device_add_btn"));
    auto* edit = window->Find(QStringLiteral("device_profile_name_edit"));
    edit->SetText(QStringLiteral("PROFILE2"));
    Click(QStringLiteral("device_profile_edit_save_btn"));
    edit->SetText(QStringLiteral("   "));
    Click(QStringLiteral("device_profile_edit_save_btn"));
    EXPECT_EQ(told, (std::vector<QString>{"message_text_5", "message_text_25"}));
    edit->SetText(QStringLiteral("Gaming"));
    Click(QStringLiteral("device_profile_edit_save_btn"));
    EXPECT_EQ(Names(*device), (std::vector<std::string>{"Gaming", "profile2"}));
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("device_profile_combo"))
                  ->GetItemAt(0)
                  ->GetText(),
              QStringLiteral("Gaming"));
}

// A refusal is always told, with what went wrong, and changes nothing.
TEST_F(ProfilePanelTest, RefusedRenamesAndExportsAreToldWithTheirReason) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    Click(QStringLiteral("profile_fun_spread_btn"));
    window->Find(QStringLiteral("device_profile_name_edit"))->SetText(QStringLiteral("Game\x01"));
    Click(QStringLiteral("device_profile_edit_save_btn"));
    EXPECT_EQ(told, std::vector<QString>{"profile_name_invalid_text"});
    EXPECT_EQ(Names(*device), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(window->Find(QStringLiteral("device_profile_name_edit"))->GetText(),
              QStringLiteral("Profile1"));

    TempFolder files;
    std::filesystem::create_directory(files.path() / "folder.json");
    const struct {
        std::filesystem::path target;
        const char* told;
    } refused[] = {
        {files.path() / "missing" / "Gaming.json", "profile_export_failed_text"},
        {files.path() / "folder.json", "profile_export_unsafe_text"},
        {device->GetProfilePath(), "profile_export_unsafe_text"},  // the program's own file
    };
    for (const auto& [target, key] : refused) {
        told.clear();
        savePath = QString::fromStdString(target.string());
        Click(QStringLiteral("device_export_btn"));
        EXPECT_EQ(told, std::vector<QString>{key}) << target;
    }
    EXPECT_FALSE(std::filesystem::exists(files.path() / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(files.path() / "folder.json"));
}

TEST_F(ProfilePanelTest, ImportTakesOnlyProfilesAndExportWritesTheSelectedOne) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    Click(QStringLiteral("profile_fun_spread_btn"));
    TempFolder files;
    savePath = QString::fromStdString((files.path() / "Gaming.json").string());
    Click(QStringLiteral("device_export_btn"));
    const Json::Value exported = JsonFile::ReadJson(savePath.toStdString());
    EXPECT_EQ(exported["profilename"].asString(), "Profile1");

    // A JSON file without the two members the program always writes is no profile.
    Json::Value stranger = exported;
    stranger.removeMember("profileUUID");
    const auto strangerPath = files.path() / "Stranger.json";
    ASSERT_TRUE(JsonFile::WriteJson(strangerPath, stranger));
    openPath = QString::fromStdString(strangerPath.string());
    Click(QStringLiteral("device_import_btn"));
    EXPECT_EQ(Names(*device), std::vector<std::string>{"Profile1"});
    openPath.clear();  // cancelled
    Click(QStringLiteral("device_import_btn"));
    EXPECT_EQ(Names(*device), std::vector<std::string>{"Profile1"});

    openPath = savePath;
    Click(QStringLiteral("device_import_btn"));
    EXPECT_EQ(Names(*device), (std::vector<std::string>{"Profile1", "Gaming"}));
    EXPECT_EQ(ComboCount(), 2);
}

TEST_F(ProfilePanelTest, ResetKeepsThePaletteWhenDeclinedAndRewritesTheProfileWhenAccepted) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    Click(QStringLiteral("profile_fun_spread_btn"));
    const auto palette = DataFolders::ProductDataFolder() / "color_option_info.config";
    ASSERT_TRUE(JsonFile::WriteJson(palette, Json::Value(Json::objectValue)));
    const auto audio = DataFolders::ProductDataFolder() / "AudioFile.json";
    Json::Value styles;
    styles["Device"]["AudioLightInfo"]["nStyleName1"] = "Mine";
    ASSERT_TRUE(JsonFile::WriteJson(audio, styles));
    ASSERT_TRUE(SetProfileKey(device->Profile(), 1, KeyFunction{kFunctionConsumer, 0xE2, 0}));
    ASSERT_TRUE(device->Profile().Save());

    accept = false;
    Click(QStringLiteral("device_reset_btn"));
    EXPECT_TRUE(std::filesystem::exists(palette));
    EXPECT_EQ(JsonFile::ReadJson(audio), styles);
    EXPECT_EQ(ProfileKey(device->Profile(), 1), (KeyFunction{kFunctionConsumer, 0xE2, 0}));

    accept = true;
    Click(QStringLiteral("device_reset_btn"));
    EXPECT_FALSE(std::filesystem::exists(palette));
    EXPECT_EQ(JsonFile::ReadJson(audio),
              JsonFile::ReadJson(device->DefaultFolder() / "AudioFile.json"));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(ProfileKey(device->Profile(), 1), (KeyFunction{kFunctionKeyboard, 0, 0x3A}));
    EXPECT_EQ(OnKeyboard(1), (KeyFunction{kFunctionKeyboard, 0, 0x3A}));
}

TEST_F(ProfilePanelTest, AChosenProfileIsAppliedOnceToTheKeyboardThatAsked) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    Click(QStringLiteral("profile_fun_spread_btn"));
    Click(QStringLiteral("device_add_btn"));
    Click(QStringLiteral("device_add_btn"));
    const std::string first = device->ProfileName();
    ClickKey(*device, 1);
    Choose(QStringLiteral("keyset_function_combo"), kMediaCategoryItem);
    // A second keyboard page, not connected, with the same profile list.
    COstrevanKeyboardDevice* other = BuildKeyboardPage();
    ASSERT_NE(other, nullptr);
    const std::string otherProfile = other->ProfileName();

    const size_t before = keyboard.Requests().size();
    auto* combo =
        dynamic_cast<dui::CComboUI*>(device->FindControl(QStringLiteral("device_profile_combo")));
    ASSERT_NE(combo, nullptr);
    combo->SelectItem(1);
    combo->SelectItem(2);
    combo->SelectItem(1);
    EXPECT_TRUE(device->ProfilePanel().ApplyPending());
    EXPECT_EQ(device->ProfileName(), first);  // nothing before the delay
    ASSERT_TRUE(QTest::qWaitFor([device] { return !device->ProfilePanel().ApplyPending(); }, 2000));

    const std::string applied = device->ProfilePanel().Store().Entries()[1].identifier;
    EXPECT_EQ(device->ProfileName(), applied);
    EXPECT_EQ(other->ProfileName(), otherProfile);
    const auto requests = keyboard.Requests();
    const auto records =
        std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                      [](const auto& packet) { return packet[3] == kCmdWriteConfig; });
    EXPECT_EQ(records, 1);  // applied once
    // The key open in the key panel shows what the applied profile gives it.
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("keyset_function_combo"))->GetCurSel(),
              kKeyboardCategoryItem);
}

TEST_F(ProfilePanelTest, SelectOpTabSelectsOneTabOnly) {
    COstrevanKeyboardDevice* device = ProfilePage();
    ASSERT_NE(device, nullptr);
    for (const char* tab : {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"}) {
        ASSERT_NE(window->Find(QLatin1String(tab)), nullptr) << tab;
        EXPECT_TRUE(window->Find(QLatin1String(tab))->IsVisible()) << tab;
    }
    device->ProfilePanel().SelectOpTab(4);
    EXPECT_TRUE(window->Find<dui::COptionUI>(QStringLiteral("system_Op_tab"))->IsSelected());
    EXPECT_FALSE(window->Find<dui::COptionUI>(QStringLiteral("deng_Op_tab"))->IsSelected());
}

}  // namespace

namespace {

// Key repeat lives in the profile only: the keyboard has no place for it.
TEST_F(KeyPageTest, RepeatSettingsGoToTheProfileAndShowTheirDelay) {
    COstrevanKeyboardDevice* device = KeyPage();
    ASSERT_NE(device, nullptr);
    const size_t before = keyboard.Requests().size();
    auto* slider = window->Find<dui::CSliderUI>(QStringLiteral("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);
    slider->SetValue(12);
    window->GetPaintManager().SendNotify(slider, dui::DUI_MSGTYPE_VALUECHANGED);
    Click(QStringLiteral("repeat_delay_check_3"));
    auto* label = window->Find(QStringLiteral("repeat_delay_time_label1"));
    EXPECT_EQ(label->GetText(), QStringLiteral("Delay: 1000ms"));
    CKeyboardProfiledata saved;
    saved.SetDefaultProfilePath(device->DefaultProfileFile());
    saved.LoadSection(device->GetProfilePath());
    EXPECT_EQ(saved.GetSystemStages().Repeat, 12);
    EXPECT_EQ(saved.GetSystemStages().RepeatDelay, 3);
    EXPECT_EQ(keyboard.Requests().size(), before);

    Click(QStringLiteral("reset_repeat_btn"));
    EXPECT_EQ(device->SystemStages().Repeat, 31);
    EXPECT_EQ(device->SystemStages().RepeatDelay, 1);
    EXPECT_EQ(slider->GetValue(), 31);
    EXPECT_EQ(label->GetText(), QStringLiteral("Delay: 500ms"));

    // A stored delay out of range shows the first option.
    KeyboardSystemStages stages = device->SystemStages();
    stages.RepeatDelay = 9;
    device->Controller().SetSystemStages(stages);
    device->RefreshPage();
    EXPECT_TRUE(window->Find<dui::COptionUI>(QStringLiteral("repeat_delay_check_0"))->IsSelected());
    EXPECT_EQ(label->GetText(), QStringLiteral("Delay: 250ms"));
}

}  // namespace

namespace {

// The lighting control on the keyboard page: the controls each effect offers, clamped colour
// edits, quiet programmatic updates, spaced slider writes and per-key painting.
class LightControlPageTest : public KeyPageTest {
protected:
    COstrevanKeyboardDevice* LightingPage() {
        COstrevanKeyboardDevice* device = ConnectedPage();
        if (device != nullptr) {
            device->SetFunctionPage(1);
        }
        return device;
    }
    size_t Sent(uint8_t code) const {
        const auto requests = keyboard.Requests();
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                                 [code](const auto& p) { return p[3] == code; }));
    }
    size_t SettingsWrites() const { return Sent(kCmdWriteConfig); }
    // The custom page's bytes of a key position, as the keyboard holds them.
    std::array<uint8_t, 3> PageColour(COstrevanKeyboardDevice& device, int position, int page = 0) {
        const size_t light =
            device.Controller().Maps().LedOfPosition()[static_cast<size_t>(position)];
        const SimKeyboardMemory memory = keyboard.Memory();
        const size_t at = static_cast<size_t>(page) * SimKeyboardMemory::kPageSize + 3 * light;
        return {memory.colourPages[at], memory.colourPages[at + 1], memory.colourPages[at + 2]};
    }
    void CustomColours(COstrevanKeyboardDevice& device, uint8_t red, uint8_t green, uint8_t blue) {
        LightingState state = device.LightingEngine().Lighting();
        state.mode = KeyboardMode::kCustomColours;
        state.red = red;
        state.green = green;
        state.blue = blue;
        device.ChangeLighting(state);
        device.RefreshPage();
    }
};

TEST_F(LightControlPageTest, EachEffectOffersItsOwnControls) {
    ASSERT_NE(LightingPage(), nullptr);
    auto* speed = window->Find(QStringLiteral("deng_speed_layout"));
    auto* zone = window->Find(QStringLiteral("light_combo_ZZCCmodeSelectLayout"));
    auto* custom = window->Find(QStringLiteral("lightcustom_layout"));
    Choose(QStringLiteral("light_combo_modeSelect"), KeyboardMode::kSecondaryZone);
    EXPECT_FALSE(speed->IsVisible());
    EXPECT_TRUE(zone->IsVisible());
    EXPECT_FALSE(window->Find(QStringLiteral("light_color_layout"))->IsEnabled());
    Choose(QStringLiteral("light_combo_modeSelect"), 3);
    EXPECT_TRUE(speed->IsVisible());
    EXPECT_FALSE(zone->IsVisible());
    EXPECT_EQ(
        window->Find(QStringLiteral("deng_FXL_check"))->GetText(),
        dui::CResourceManager::GetInstance().GetText(QStringLiteral("light_set_clockwise_text")));
    Choose(QStringLiteral("light_combo_modeSelect"), KeyboardMode::kCustomColours);
    EXPECT_TRUE(custom->IsVisible());
    EXPECT_FALSE(window->Find(QStringLiteral("deng_7color_check"))->IsEnabled());
}

TEST_F(LightControlPageTest, ColourEditsAreClampedAndNeverWrapRound) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    Choose(QStringLiteral("light_combo_modeSelect"), kStaticMode);
    const QString edits[3] = {QStringLiteral("deng_edit_R"), QStringLiteral("deng_edit_G"),
                              QStringLiteral("deng_edit_B")};
    const QString typed[3] = {QStringLiteral("-5"), QStringLiteral("300"), QString()};
    for (int i = 0; i < 3; ++i) {
        window->Find<dui::CEditUI>(edits[i])->SetText(typed[i]);
    }
    window->GetPaintManager().SendNotify(window->Find(edits[1]), dui::DUI_MSGTYPE_KILLFOCUS);
    const auto record = Record();
    EXPECT_EQ(record[6], 0);
    EXPECT_EQ(record[7], 255);
    EXPECT_EQ(record[8], 0);
    EXPECT_EQ(window->Find(edits[0])->GetText(), QStringLiteral("0"));
    EXPECT_EQ(window->Find(edits[1])->GetText(), QStringLiteral("255"));
    EXPECT_EQ(window->Find(edits[2])->GetText(), QStringLiteral("0"));
    EXPECT_EQ(device->Profile().GetLightInfo().Green, 255);
}

TEST_F(LightControlPageTest, ShowingALightingSendsAndStoresNothing) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    const size_t writes = SettingsWrites();
    const LightInfo stored = device->Profile().GetLightInfo();
    LightingState shown = device->LightingEngine().Lighting();
    shown.mode = 5;
    shown.brightness = 1;
    shown.speed = 3;
    shown.direction = 1 - shown.direction;
    shown.multiColour = 1;
    shown.red = 0x12;
    shown.customPage = 2;
    device->LightingPanel().Show(shown);
    QApplication::processEvents();
    EXPECT_EQ(SettingsWrites(), writes);
    EXPECT_EQ(device->Profile().GetLightInfo().SelectItem, stored.SelectItem);
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"))->GetCurSel(),
              5);
    EXPECT_EQ(window->Find(QStringLiteral("deng_edit_R"))->GetText(), QStringLiteral("18"));
}

TEST_F(LightControlPageTest, ADraggedSliderWritesSpacedOutAndEndsOnItsLastValue) {
    ASSERT_NE(LightingPage(), nullptr);
    SliderWriteDebouncer::Clock::time_point now{100s};
    CLightControlUI control(*window->Find(QStringLiteral("root")), LightDeviceKind::kKeyboard,
                            [&now] { return now; });
    auto* slider = window->Find<dui::CSliderUI>(QStringLiteral("deng_light_slider"));
    LightingState state{};
    std::vector<uint8_t> written;
    const auto start = now;
    for (int step = 0; step < 200; ++step, now += 2ms) {
        if (const auto due = control.TakeDueWrite(state)) {
            written.push_back(due->brightness);
        }
        slider->SetValue(step % 5);
        dui::TNotifyUI msg;
        msg.sType = dui::DUI_MSGTYPE_MOVEVALUECHANGED;
        msg.pSender = slider;
        if (const auto changed = control.Apply(msg, state)) {
            written.push_back(changed->brightness);
        }
    }
    now += SliderWriteDebouncer::kInterval;
    const auto due = control.TakeDueWrite(state);
    ASSERT_TRUE(due.has_value());
    written.push_back(due->brightness);
    EXPECT_EQ(written.back(), 199 % 5);
    EXPECT_LE(written.size(), static_cast<size_t>((now - start) / 50ms) + 1);
    EXPECT_EQ(control.TakeDueWrite(state), std::nullopt);
}

TEST_F(LightControlPageTest, ClickingAndDraggingPaintKeysIntoTheCustomPage) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    CustomColours(*device, 0xFF, 0x00, 0x00);
    ClickKey(*device, 44);  // W
    EXPECT_EQ(PageColour(*device, 44), (std::array<uint8_t, 3>{0xFF, 0x00, 0x00}));
    EXPECT_EQ(device->Profile().GetCustomLightColors(0, kKeyboardLightCount)[44].red, 0xFF);
    EXPECT_EQ(PageColour(*device, 43), (std::array<uint8_t, 3>{}));

    // A drag over A, S and D paints the three with one page write.
    LightingState blue = device->LightingEngine().Lighting();
    blue.red = 0;
    blue.blue = 0xFF;
    device->ChangeLighting(blue);
    const size_t pages = Sent(kCmdWritePagedBlock);
    for (const int key : {64, 65, 66}) {
        dynamic_cast<CDeviceKeyButtonUI*>(device->KeyControl(key))->SetPanelSelected(true);
    }
    window->GetPaintManager().SendNotify(device->KeyPanel(), DUI_MSGTYPE_CLICKSELECTEND);
    for (const int key : {64, 65, 66}) {
        EXPECT_EQ(PageColour(*device, key), (std::array<uint8_t, 3>{0, 0, 0xFF})) << key;
    }
    EXPECT_EQ(PageColour(*device, 44)[0], 0xFF);
    EXPECT_GT(Sent(kCmdWritePagedBlock), pages);

    Click(QStringLiteral("light_custom_all_off"));
    EXPECT_EQ(PageColour(*device, 44), (std::array<uint8_t, 3>{}));
    Click(QStringLiteral("light_custom_all_on"));
    EXPECT_EQ(PageColour(*device, 0), (std::array<uint8_t, 3>{0, 0, 0xFF}));
}

TEST_F(LightControlPageTest, OutsideTheCustomEffectClicksPaintNothing) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    Choose(QStringLiteral("light_combo_modeSelect"), kStaticMode);
    const size_t pages = Sent(kCmdWritePagedBlock);
    ClickKey(*device, 44);
    EXPECT_EQ(Sent(kCmdWritePagedBlock), pages);
}

}  // namespace

namespace {

// The colour palette dialog, alone and opened from the lighting tab.
class PaletteTest : public LightControlPageTest {
protected:
    static std::filesystem::path UserFile() {
        return DataFolders::ProductDataFolder() / ColourOptionFile::kFileName;
    }
    static std::filesystem::path DefaultFile() {
        return MOSKERAL_SOURCE_DIR "/data/DefaultData/color_option_info.config";
    }
    // Runs `act` on the palette once it is open, looking again until it is.
    static void WhenOpen(std::function<void(CColorSelectWnd&)> act, int tries = 200) {
        QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* palette = dynamic_cast<CColorSelectWnd*>(widget);
                    palette != nullptr && palette->isVisible()) {
                    act(*palette);
                    return;
                }
            }
            if (tries > 0) {
                WhenOpen(std::move(act), tries - 1);
            } else {
                ADD_FAILURE() << "no palette open";
            }
        });
    }
    // A palette as an opener makes it, its window set up.
    static std::unique_ptr<CColorSelectWnd> Made() {
        auto palette = std::make_unique<CColorSelectWnd>(UserFile(), DefaultFile());
        EXPECT_TRUE(palette->Create(nullptr, QStringLiteral("PalletDialog")));
        QApplication::processEvents();
        return palette;
    }
    static void Send(CColorSelectWnd& palette, const char* name, const QString& type) {
        dui::CControlUI* control = palette.GetPaintManager().FindControl(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        palette.GetPaintManager().SendNotify(control, type);
    }
    static void Click(CColorSelectWnd& palette, const char* name) {
        Send(palette, name, dui::DUI_MSGTYPE_CLICK);
    }
    using LightControlPageTest::Choose;
    using LightControlPageTest::Click;
    static void Choose(CColorSelectWnd& palette, const char* option) {
        auto* control = dynamic_cast<dui::COptionUI*>(
            palette.GetPaintManager().FindControl(QString::fromLatin1(option)));
        ASSERT_NE(control, nullptr) << option;
        control->Selected(true);
    }
};

TEST_F(PaletteTest, APickedColourPaintsAKeyOnThePictureAndTheKeyboard) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    CustomColours(*device, 0xFF, 0x00, 0x00);
    WhenOpen([](CColorSelectWnd& palette) {
        Choose(palette, "color_option_3");  // green
        Click(palette, "okbtn");
    });
    Click(QStringLiteral("deng_colordp_btn"));
    const LightingState state = device->LightingEngine().Lighting();
    EXPECT_EQ((std::array<uint8_t, 3>{state.red, state.green, state.blue}),
              (std::array<uint8_t, 3>{0x00, 0xFF, 0x00}));
    EXPECT_EQ(window->Find(QStringLiteral("deng_colordp_btn"))->GetBkColor(), 0xFF00FF00u);
    ClickKey(*device, 44);
    EXPECT_EQ(PageColour(*device, 44), (std::array<uint8_t, 3>{0x00, 0xFF, 0x00}));
    device->PresentFrame();
    EXPECT_EQ(Painted(*device, 44).green, 0xFF);
    // The palette file was made from the default and keeps the preset chosen.
    EXPECT_EQ(
        JsonFile::ReadJson(UserFile())["coloroptioninfo"]["palletDialogcoloroption_selectitem"], 3);
}

TEST_F(PaletteTest, ClosingOrCancellingChangesNothingAndEndsOnlyTheDialog) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    Choose(QStringLiteral("light_combo_modeSelect"), kStaticMode);
    const LightingState before = device->LightingEngine().Lighting();
    WhenOpen([](CColorSelectWnd& palette) {
        Choose(palette, "color_option_5");
        Click(palette, "laterbtn");
    });
    Click(QStringLiteral("deng_colordp_btn"));
    WhenOpen([](CColorSelectWnd& palette) {
        Choose(palette, "color_option_5");
        palette.close();  // the window manager's close button
    });
    Click(QStringLiteral("deng_colordp_btn"));
    EXPECT_EQ(device->LightingEngine().Lighting(), before);
    // The program's loop still runs: a posted event is still delivered.
    bool delivered = false;
    QTimer::singleShot(0, [&delivered] { delivered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered; }, 2000));
}

TEST_F(PaletteTest, FavouritesAreFilledByTheNextColourAndKeptForTheNextOpening) {
    {
        const auto made = Made();
        CColorSelectWnd& palette = *made;
        palette.SetColour(0xFF102030u);
        Choose(palette, "color_option_1");  // no favourite chosen: no slot changes
        EXPECT_EQ(palette.GetPaintManager().FindControl("collect_color_option_2")->GetUserData(),
                  QStringLiteral("0"));
        Choose(palette, "collect_color_option_2");
        auto* red = palette.GetPaintManager().FindControl(QStringLiteral("color_edit_r"));
        red->SetText(QStringLiteral("300"));
        Send(palette, "color_edit_r", dui::DUI_MSGTYPE_KILLFOCUS);
        EXPECT_EQ(red->GetText(), QStringLiteral("255"));
        EXPECT_EQ(palette.GetColour(), 0xFFFF7F00u);  // orange with red raised to 255
        auto* slot =
            palette.GetPaintManager().FindControl(QStringLiteral("collect_color_option_2"));
        EXPECT_EQ(slot->GetUserData(), QStringLiteral("1"));
        EXPECT_EQ(slot->GetBkColor(), 0xFFFF7F00u);
    }
    const auto again = Made();
    CColorSelectWnd& reopened = *again;
    EXPECT_EQ(reopened.SelectedFavourite(), CColorSelectWnd::kFavouriteNone);
    EXPECT_EQ(reopened.SelectedPreset(), 1);
    auto* slot = reopened.GetPaintManager().FindControl(QStringLiteral("collect_color_option_2"));
    EXPECT_EQ(slot->GetBkColor(), 0xFFFF7F00u);
    // Recalling the favourite and confirming gives its colour.
    reopened.SetColour(0xFF000000u);
    Choose(reopened, "collect_color_option_2");
    WhenOpen([](CColorSelectWnd& palette) { Click(palette, "okbtn"); });
    EXPECT_EQ(reopened.ShowModal(), CColorSelectWnd::kConfirmed);
    EXPECT_EQ(reopened.GetColour(), 0xFFFF7F00u);
}

// Saves what the window shows when MOSKERAL_TEST_SHOTS names a folder, with an open popup
// drawn where it stands over the window.
void SaveShot(QWidget& window, const char* name, QWidget* popup = nullptr) {
    const char* folder = std::getenv("MOSKERAL_TEST_SHOTS");
    if (folder == nullptr) {
        return;
    }
    QPixmap shot = window.grab();
    if (popup != nullptr) {
        QPainter painter(&shot);
        painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    shot.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// The user's whole path in the window: the effect list opens as one scrolling column with the
// custom-colour effect marked; the palette gives every key blue and W, A, S, D red; another
// profile and back bring the same colours to the picture and the keyboard's colour page.
TEST_F(PaletteTest, PaintedKeysComeBackWithTheirProfile) {
    COstrevanKeyboardDevice* device = LightingPage();
    ASSERT_NE(device, nullptr);
    ProfilePanelServices services;
    services.confirm = [](const QString&) { return true; };
    device->SetProfileServices(std::move(services));
    Choose(QStringLiteral("light_combo_modeSelect"), KeyboardMode::kCustomColours);

    auto* effects = window->Find<dui::CComboUI>(QStringLiteral("light_combo_modeSelect"));
    Click(QStringLiteral("light_combo_modeSelect"));
    QListWidget* list = effects->GetDropDown();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(list->flow(), QListView::TopToBottom);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), KeyboardMode::kCustomColours);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_LE(list->height(),
              list->visualItemRect(list->item(0)).height() * (dui::CComboUI::kDropDownRows + 1));
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
    SaveShot(*window, "effect-list.png", list);
    list->close();

    const auto pick = [this](const char* preset) {
        WhenOpen([preset](CColorSelectWnd& palette) {
            Choose(palette, preset);
            Click(palette, "okbtn");
        });
        Click(QStringLiteral("deng_colordp_btn"));
    };
    pick("color_option_5");  // blue
    Click(QStringLiteral("light_custom_all_on"));
    pick("color_option_0");  // red
    const std::set<int> wasd = {44, 64, 65, 66};
    for (const int key : wasd) {
        ClickKey(*device, key);
    }
    const auto shows = [&](const char* when) {
        device->PresentFrame();
        int keys = 0;
        for (int position = 0; position < kKeyboardLightCount; ++position) {
            if (device->KeyControl(position) == nullptr) {
                continue;
            }
            ++keys;
            const std::array<uint8_t, 3> want = wasd.count(position) != 0
                                                    ? std::array<uint8_t, 3>{0xFF, 0, 0}
                                                    : std::array<uint8_t, 3>{0, 0, 0xFF};
            const LightValue painted = Painted(*device, position);
            EXPECT_EQ((std::array<uint8_t, 3>{painted.red, painted.green, painted.blue}), want)
                << when << ": picture, key " << position;
            EXPECT_EQ(PageColour(*device, position), want)
                << when << ": keyboard, key " << position;
        }
        EXPECT_GT(keys, 80) << when;
    };
    shows("painted");

    const std::string first = device->ProfileName();
    Click(QStringLiteral("profile_fun_spread_btn"));
    Click(QStringLiteral("device_add_btn"));
    auto* profiles =
        dynamic_cast<dui::CComboUI*>(device->FindControl(QStringLiteral("device_profile_combo")));
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->GetCount(), 2);
    const auto switchTo = [&](int item) {
        profiles->SelectItem(item);
        ASSERT_TRUE(
            QTest::qWaitFor([device] { return !device->ProfilePanel().ApplyPending(); }, 3000));
    };
    switchTo(1);
    ASSERT_NE(device->ProfileName(), first);
    EXPECT_NE(device->LightingEngine().Lighting().mode, KeyboardMode::kCustomColours);
    switchTo(0);
    ASSERT_EQ(device->ProfileName(), first);
    EXPECT_EQ(device->LightingEngine().Lighting().mode, KeyboardMode::kCustomColours);
    EXPECT_EQ(effects->GetCurSel(), KeyboardMode::kCustomColours);
    shows("after switching back");
    Flush();
    SaveShot(*window, "painted-keyboard.png");
}

// A layout without its picker cannot be confirmed.
class PickerlessPalette : public CColorSelectWnd {
public:
    using CColorSelectWnd::CColorSelectWnd;
    QString GetSkinFile() override {
        return QStringLiteral(
            "<Window size=\"200,100\"><VerticalLayout><Button name=\"okbtn\"/>"
            "</VerticalLayout></Window>");
    }
};

TEST_F(PaletteTest, WithoutAPickerConfirmingGivesTwo) {
    PickerlessPalette palette(UserFile(), DefaultFile());
    ASSERT_TRUE(palette.Create(nullptr, QStringLiteral("PalletDialog")));
    QApplication::processEvents();
    WhenOpen([](CColorSelectWnd& open) { Click(open, "okbtn"); });
    EXPECT_EQ(palette.ShowModal(), CColorSelectWnd::kNoPicker);
}

}  // namespace
