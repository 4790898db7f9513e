// The record button's pulse: idle it does nothing, recording it fades its picture in and out on
// its own timer, stopped it is back to its resting look; hidden, it does not tick.

#include <gtest/gtest.h>

#include <memory>

#include "../dui/DuiTestSupport.h"
#include "macros/ui/CRedioMacroButtonUI.h"

namespace {

constexpr const char* kPicture = "common/record_pulse.png";

class ButtonWindow : public dui::test::TestWindow {
public:
    ButtonWindow()
        : TestWindow(QStringLiteral(
              "<Window size=\"300,100\"><VerticalLayout name=\"root\">"
              "<RedioMacroButton name=\"pulsing\" normalimage=\"resting.png\" "
              "redioimage=\"common/record_pulse.png\" width=\"92\" height=\"28\"/>"
              "<RedioMacroButton name=\"plain\" normalimage=\"resting.png\" width=\"92\" "
              "height=\"28\"/>"
              "</VerticalLayout></Window>")) {}
    dui::CControlUI* CreateControl(const QString& className) override {
        return className == QLatin1String("RedioMacroButton") ? new CRedioMacroButtonUI : nullptr;
    }
};

class RedioMacroButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        dui::test::App();
        window = std::make_unique<ButtonWindow>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("record button")));
        window->Show();
        button = window->Find<CRedioMacroButtonUI>(QStringLiteral("pulsing"));
        ASSERT_NE(button, nullptr);
    }
    bool Armed(const CRedioMacroButtonUI& which) const {
        return window->GetPaintManager().HasTimer(&which, CRedioMacroButtonUI::kPulseTimerId);
    }
    // One timer tick, delivered as the paint manager delivers it.
    static void Tick(CRedioMacroButtonUI& which) {
        dui::TEventUI event;
        event.Type = dui::UIEVENT_TIMER;
        event.pSender = &which;
        event.wParam = CRedioMacroButtonUI::kPulseTimerId;
        which.DoEvent(event);
    }
    static QString Faded(int fade) {
        return QStringLiteral("res='%1' fade='%2'").arg(QLatin1String(kPicture)).arg(fade);
    }

    std::unique_ptr<ButtonWindow> window;
    CRedioMacroButtonUI* button = nullptr;
};

TEST_F(RedioMacroButtonTest, IdleRecordingAndStoppedStates) {
    // Idle: its own look and no timer.
    EXPECT_EQ(button->GetRedioImage(), QLatin1String(kPicture));
    EXPECT_FALSE(button->IsPulsing());
    EXPECT_FALSE(Armed(*button));
    EXPECT_EQ(button->GetNormalImage(), QStringLiteral("resting.png"));

    // Recording: every tick moves the fade by 20 between 80 and 255 and re-arms the timer.
    button->SetPulse(true);
    EXPECT_TRUE(Armed(*button));
    const int expected[] = {235, 215, 195, 175, 155, 135, 115, 95,  80, 100,
                            120, 140, 160, 180, 200, 220, 240, 255, 235};
    for (const int fade : expected) {
        Tick(*button);
        EXPECT_EQ(button->Fade(), fade);
        EXPECT_EQ(button->GetNormalImage(), Faded(fade));
        EXPECT_TRUE(Armed(*button)) << fade;
    }

    // Stopped: the timer is gone, the resting look is back, and a late tick changes nothing.
    button->SetPulse(false);
    EXPECT_FALSE(Armed(*button));
    EXPECT_EQ(button->GetNormalImage(), QStringLiteral("resting.png"));
    Tick(*button);
    EXPECT_FALSE(Armed(*button));
    EXPECT_EQ(button->GetNormalImage(), QStringLiteral("resting.png"));

    // A new recording starts from full again.
    button->SetPulse(true);
    Tick(*button);
    EXPECT_EQ(button->Fade(), 235);
}

TEST_F(RedioMacroButtonTest, AHiddenButtonDoesNotTickUntilShownAgain) {
    button->SetPulse(true);
    window->hide();
    EXPECT_FALSE(Armed(*button));
    Tick(*button);  // a tick already queued when the window went
    EXPECT_FALSE(Armed(*button));
    window->Show();
    EXPECT_TRUE(Armed(*button));
    button->SetVisible(false);
    EXPECT_FALSE(Armed(*button));
    button->SetPulse(false);
    button->SetVisible(true);
    EXPECT_FALSE(Armed(*button));
}

TEST_F(RedioMacroButtonTest, WithoutAPulsePictureTheLookStaysButTheTimerRuns) {
    auto* plain = window->Find<CRedioMacroButtonUI>(QStringLiteral("plain"));
    ASSERT_NE(plain, nullptr);
    plain->SetPulse(true);
    Tick(*plain);
    EXPECT_EQ(plain->GetNormalImage(), QStringLiteral("resting.png"));
    EXPECT_TRUE(Armed(*plain));
}

}  // namespace
