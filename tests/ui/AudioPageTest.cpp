// The lighting tab on the keyboard in the program's window: the audio page shows the profile's
// audio colours, and a swatch, an edit, the colour type and "Close_bkColor_btn" change the record
// the profile keeps; the music style's level sliders; the same-mode button.
#include <gtest/gtest.h>
#include <QTest>

#include <memory>

#include "UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CProgressUI.h"
#include "hid/VirtualHidBus.h"
#include "lighting/AudioStyleFile.h"
#include "platform/DataFolders.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"

#include <optional>

namespace {

class AudioPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (COstrevanUSBDevice* device : window->Devices()) {
                    if (auto* found = dynamic_cast<COstrevanKeyboardDevice*>(device);
                        found != nullptr && found->Channel().Wired().IsOpen()) {
                        keyboard = found;
                    }
                }
                return keyboard != nullptr;
            },
            10000));
        // Another device plugged first may be the one selected.
        window->ShowSelectorItem(window->SelectorIndexOf(keyboard), true, true);
        ASSERT_EQ(window->SelectedDevice(), keyboard);
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->LightThreadRunning(); }, 10000));
        AudioLightInfo start;
        start.BkColorR = 5;
        start.FgColorG = 200;
        start.SevenColorFlags = 1;
        start.ColorTypeFlags = 1;
        keyboard->ChangeAudioLighting(start);
    }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
    }
    // On the keyboard's page: every device page has a lighting tab with the same names.
    dui::CControlUI* Find(const char* name) {
        return window->GetPaintManager().FindSubControlByName(keyboard, QLatin1String(name));
    }
    void Send(const char* name, const QString& type) {
        window->GetPaintManager().SendNotify(Find(name), type);
    }
    AudioLightInfo Stored() { return keyboard->Profile().GetAudioLightInfo(); }

    ui::test::UserDataFolder data;
    std::unique_ptr<CMainWnd> window;
    COstrevanKeyboardDevice* keyboard = nullptr;
};

TEST_F(AudioPageTest, TheControlsEditTheRecordTheProfileKeeps) {
    // Shown: the bar colour is edited, its seven colours on.
    EXPECT_EQ(Find("deng_audioedit_G")->GetText(), QStringLiteral("200"));
    EXPECT_TRUE(dynamic_cast<dui::COptionUI*>(Find("audio_FgColor_check"))->IsSelected());
    EXPECT_TRUE(Find("deng_7audiocolor_check")->IsEnabled());

    // A swatch: a new bar colour, which ends the seven colours.
    Send("audiocolor_option_5", dui::DUI_MSGTYPE_CLICK);
    EXPECT_EQ(Stored().FgColorB, 0xFF);
    EXPECT_EQ(Stored().FgColorG, 0);
    EXPECT_EQ(Stored().SevenColorFlags, 0);

    // The background becomes the edited colour; an edit above 255 is 255.
    dynamic_cast<dui::COptionUI*>(Find("audio_BkColor_check"))->Selected(true);
    EXPECT_EQ(Stored().ColorTypeFlags, 0);
    EXPECT_FALSE(Find("deng_7audiocolor_check")->IsEnabled());
    EXPECT_EQ(Find("deng_audioedit_R")->GetText(), QStringLiteral("5"));
    Find("deng_audioedit_G")->SetText(QStringLiteral("300"));
    Send("deng_audioedit_G", dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(Stored().BkColorG, 255);
    EXPECT_EQ(Stored().FgColorB, 0xFF);

    Send("Close_bkColor_btn", dui::DUI_MSGTYPE_CLICK);
    EXPECT_EQ(Stored().BkColorR, 0);
    EXPECT_EQ(Stored().BkColorG, 0);
    // Saved in the profile file: a reload gives the same record.
    const AudioLightInfo before = Stored();
    keyboard->LoadProfile();
    EXPECT_EQ(Stored(), before);
}

TEST_F(AudioPageTest, StyleThreeTakesNoColoursFromThePage) {
    AudioLightInfo info = Stored();
    info.AudioMode = 3;
    keyboard->ChangeAudioLighting(info);
    EXPECT_FALSE(Find("light_audiocolor_layout")->IsEnabled());
    EXPECT_FALSE(Find("audiocolorpallet_layout")->IsEnabled());
    info.AudioMode = 4;
    keyboard->ChangeAudioLighting(info);
    EXPECT_TRUE(Find("light_audiocolor_layout")->IsEnabled());
}

TEST_F(AudioPageTest, TheLevelSlidersSetTheChosenStyleSendItAndSaveItOnRelease) {
    const AudioStyleSet start = window->AudioStyles();
    const auto& startLevels = start.levels[start.selected];
    EXPECT_EQ(Find("G_light_label")->GetText(), QStringLiteral("G %1").arg(startLevels[1]));
    std::optional<std::array<int32_t, 3>> sent;
    window->SetStyleColourSink([&](const AudioStyleSet& set) { sent = StyleColourLevels(set); });

    auto* red = dynamic_cast<dui::CProgressUI*>(Find("R_light_slider"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetMaxValue(), 9);
    const int dragged = startLevels[0] == 2 ? 7 : 2;
    red->SetValue(dragged);
    sent.reset();
    Send("R_light_slider", dui::DUI_MSGTYPE_MOVEVALUECHANGED);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ((*sent)[0], dragged);
    EXPECT_EQ(Find("R_light_label")->GetText(), QStringLiteral("R %1").arg(dragged));
    const auto file = DataFolders::ProductDataFolder() / "AudioFile.json";
    const auto fallback = DataFolders::DefaultDataFolder() / "AudioFile.json";
    // A drag is not saved step by step; letting go saves it, the other styles untouched.
    EXPECT_EQ(LoadAudioStyles(file, fallback).levels[start.selected][0], startLevels[0]);
    Send("R_light_slider", dui::DUI_MSGTYPE_VALUECHANGED);
    AudioStyleSet expected = start;
    expected.levels[start.selected][0] = static_cast<uint8_t>(dragged);
    EXPECT_EQ(window->AudioStyles(), expected);
    EXPECT_EQ(LoadAudioStyles(file, fallback), expected);
}

// With a mouse pad beside the keyboard; its rows must be known before the window lists devices.
class SameModePageTest : public AudioPageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("mousepad"));
        AudioPageTest::SetUp();
    }
};

TEST_F(SameModePageTest, SameModeIsOfferedForSyncEffectsAndEndsWithTheNextChange) {
    COstrevanUSBDevice* pad = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (COstrevanUSBDevice* device : window->Devices()) {
                if (device->DeviceKind() == kKindMousePad && device->Channel().Wired().IsOpen()) {
                    pad = device;
                }
            }
            return pad != nullptr;
        },
        10000));
    auto* combo = dynamic_cast<dui::CComboUI*>(Find("light_combo_modeSelect"));
    ASSERT_NE(combo, nullptr);
    combo->SelectItem(7);  // no synchronised counterpart
    EXPECT_FALSE(Find("deng_same_mode")->IsVisible());
    combo->SelectItem(6);  // static
    ASSERT_TRUE(Find("deng_same_mode")->IsVisible());

    Send("deng_same_mode", dui::DUI_MSGTYPE_CLICK);
    EXPECT_TRUE(keyboard->Channel().SyncFlag());
    EXPECT_TRUE(pad->Channel().SyncFlag());
    EXPECT_EQ(pad->Lighting().mode, 3);  // the pad's static effect

    // Choosing another effect on the keyboard is a change of its own lighting: it leaves the
    // sync; the pad stays in it until its own lighting changes.
    combo->SelectItem(5);
    EXPECT_FALSE(keyboard->Channel().SyncFlag());
    EXPECT_TRUE(pad->Channel().SyncFlag());
    auto* padCombo = dynamic_cast<dui::CComboUI*>(window->GetPaintManager().FindSubControlByName(
        pad, QStringLiteral("light_combo_modeSelect")));
    ASSERT_NE(padCombo, nullptr);
    padCombo->SelectItem(2);
    EXPECT_FALSE(pad->Channel().SyncFlag());
    EXPECT_EQ(pad->Lighting().mode, 2);
}

}  // namespace
