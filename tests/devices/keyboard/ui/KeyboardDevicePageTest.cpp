// The keyboard's device object on its page, against the simulated keyboard: page binding,
// connection, frames on the page and to the keyboard, keyboard events, the lighting controls and
// clean destruction with its threads running.

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "../../../ui/UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CProgressUI.h"
#include "hid/UsbDeviceTables.h"
#include "hid/VirtualHidBus.h"
#include "lighting/LightingModes.h"
#include "platform/JsonFile.h"
#include "profiles/ProfileListStore.h"
#include "protocol/CommandPacket.h"
#include "sim/SimKeyboardProduct.h"
#include "sim/SimulatedProducts.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMainWnd.h"
#include "ui/DeviceClockAdapter.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
constexpr const char* kCableEvents = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col03";
constexpr const char* kReceiverPath = "sim/keyboard-receiver#vid_320f&pid_5088&mi_01&col04";
constexpr uint8_t kStreamLighting = 0x12;
constexpr int kKeyboardRow = 1;  // device option and page table row of the keyboard
constexpr int kStaticMode = 6;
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
        return device;
    }
    // A settings or profile event from the keyboard as its synchronisation thread hands it on,
    // then the reconnection its timer runs.
    void DeliverAndReconnect(COstrevanKeyboardDevice& device, uint16_t event) {
        device.Controller().Events().Handle(KeyboardController::kCableLink, event);
        QCoreApplication::processEvents();
        device.OnReconnected();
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
    // Without the window's focus the picture is left as it is.
    device->SetWindowFocus(0);
    const LightValue blue{0, 0, 0xFF, 0xFF};
    ShowStatic(*device, blue);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device->LightingEngine().CopyFrame()[0] == blue; }, 5000));
    device->PresentFrame();
    EXPECT_EQ(Painted(*device, 0), kRed);
    device->SetWindowFocus(1);
    device->SetFunctionPage(2);
    device->PresentFrame();
    EXPECT_EQ(Painted(*device, 0), LightValue{});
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

    DeliverAndReconnect(*device, 0x0401);
    EXPECT_EQ(device->ProfileName(), "profile1");
    DeliverAndReconnect(*device, 0x0402);
    EXPECT_EQ(device->ProfileName(), list.GetCurrentProfileId());
    EXPECT_EQ(std::filesystem::path(device->GetProfilePath()), otherFile);
    const std::vector<KeyListEntry> keys = device->Profile().GetKeyList();
    ASSERT_GT(keys.size(), 1u);
    EXPECT_EQ(keys[1].assignment, (KeyFunction{0x30, 0x00, 0xE2}));
}

// The user's light library gives the user effect names and the steps mode 28 plays; the audio
// companion's levels colour mode 30.
TEST_F(KeyboardDevicePageTest, UserEffectsAndTheHostColourHaveTheirSources) {
    ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
    COstrevanKeyboardDevice* device = BuildKeyboardPage();
    ASSERT_NE(device, nullptr);
    // Effect number 28 names the library's effect 28 (no built-in effects come first).
    Json::Value effects(Json::arrayValue);
    for (int i = 0; i <= KeyboardMode::kEffectList; ++i) {
        Json::Value effect;
        effect["LightName"] = "Effect " + std::to_string(i);
        effect["Guid"] = i == KeyboardMode::kEffectList ? "sunrise" : "other";
        effects.append(effect);
    }
    Json::Value library;
    library["LightInfo"].append(effects);
    ASSERT_TRUE(JsonFile::WriteJson(device->LightLibraryFile(), library));
    ASSERT_TRUE(JsonFile::WriteJson(device->UserFolder() / "sunrise.light",
                                    JsonFile::ParseJson(R"({"LEDEffectList": [
        {"LEDREGMode": 1, "LEDBrightness": 4, "LEDSpeed": 4, "red": 48, "green": 96,
         "blue": 0, "Time": 100000, "Cyle": 0}]})")));
    ASSERT_TRUE(device->Channel().OpenPath(kCablePath, kLinkWired));
    device->OnConnected();
    ASSERT_EQ(device->UserEffectNames().size(), effects.size());
    EXPECT_EQ(device->UserEffectNames()[28], "Effect 28");

    LightingState state = device->LightingEngine().Lighting();
    state.mode = KeyboardMode::kEffectList;
    state.brightness = 4;
    device->ChangeLighting(state);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return device->LightingEngine().CopyFrame()[0] == (LightValue{48, 96, 0, 255});
        },
        5000));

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
        return dynamic_cast<dui::COptionUI*>(
            window->GetPaintManager().FindControl(QLatin1String(name)));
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

TEST_F(KeyboardInMainWindowTest, AModeChangedOnTheKeyboardShowsOnThePage) {
    SimulatedProducts::Instance().Keyboard()->ChangeMode(kStaticMode);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return keyboard->LightingEngine().Lighting().mode == kStaticMode; }, 5000));
    auto* combo = dynamic_cast<dui::CComboUI*>(
        window->GetPaintManager().FindControl(QStringLiteral("light_combo_modeSelect")));
    EXPECT_EQ(combo->GetCurSel(), kStaticMode);
}

}  // namespace
