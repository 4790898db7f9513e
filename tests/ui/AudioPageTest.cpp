// The lighting tab's audio page on the keyboard in the program's window: the page shows the
// profile's audio colours, and a swatch, an edit, the colour type and "Close_bkColor_btn" change
// the record the profile keeps.
#include <gtest/gtest.h>
#include <QTest>

#include <memory>

#include "UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "dui/CButtonUI.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"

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
                keyboard = dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
                return keyboard != nullptr && keyboard->LightThreadRunning();
            },
            10000));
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
    dui::CControlUI* Find(const char* name) {
        return window->GetPaintManager().FindControl(QLatin1String(name));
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

}  // namespace
