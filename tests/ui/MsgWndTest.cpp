// The message window: which button closed it decides its result.
#include <gtest/gtest.h>
#include <QTimer>

#include "UiTestSupport.h"
#include "ui/CMsgWnd.h"

namespace {

CMsgWnd* OpenMessageWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<CMsgWnd*>(widget);
            window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Runs `act` on the message window once it is open.
void WhenOpen(std::function<void(CMsgWnd&)> act) {
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (CMsgWnd* window = OpenMessageWindow()) {
            timer->stop();
            timer->deleteLater();
            act(*window);
        }
    });
    timer->start(10);
}

void Click(CMsgWnd& window, const char* name) {
    dui::CControlUI* button = window.GetPaintManager().FindControl(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    window.GetPaintManager().SendNotify(button, dui::DUI_MSGTYPE_CLICK);
}

class MsgWndTest : public ::testing::Test {
protected:
    void SetUp() override { ui::test::UseProgramSkin(); }
};

TEST_F(MsgWndTest, ConfirmReturnsOneAndTheOtherWaysOutReturnZero) {
    const struct {
        const char* button;
        int result;
    } cases[] = {{"confirm_btn", 1}, {"cancel_btn", 0}, {"closebtn", 0}};
    for (const auto& c : cases) {
        WhenOpen([&](CMsgWnd& window) { Click(window, c.button); });
        EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("Title"), QStringLiteral("message_text_22"),
                              96, true, kMessageQuestion),
                  c.result)
            << c.button;
    }
}

TEST_F(MsgWndTest, ClosingTheWindowOtherwiseIsNoConfirmation) {
    WhenOpen([](CMsgWnd& window) { window.close(); });
    EXPECT_EQ(ShowMessage(nullptr, {}, QStringLiteral("plain text"), 96, false, kMessageNotice), 0);
}

TEST_F(MsgWndTest, ButtonModesShowTheirButtons) {
    const struct {
        int mode;
        bool cancelShown;
    } cases[] = {{kMessageNotice, false}, {kMessageQuestion, true}, {2, true}};
    for (const auto& c : cases) {
        bool cancelShown = !c.cancelShown;
        bool confirmShown = false;
        WhenOpen([&](CMsgWnd& window) {
            cancelShown =
                window.GetPaintManager().FindControl(QStringLiteral("cancel_btn"))->IsVisible();
            confirmShown =
                window.GetPaintManager().FindControl(QStringLiteral("confirm_btn"))->IsVisible();
            Click(window, "confirm_btn");
        });
        ShowMessage(nullptr, {}, QStringLiteral("text"), 96, false, c.mode);
        EXPECT_EQ(cancelShown, c.cancelShown) << c.mode;
        EXPECT_TRUE(confirmShown) << c.mode;
    }
}

TEST_F(MsgWndTest, TitleAndTextAreShownAndALanguageKeyIsTranslated) {
    QString title;
    QString text;
    WhenOpen([&](CMsgWnd& window) {
        title = window.GetPaintManager().FindControl(QStringLiteral("MessageTitle"))->GetText();
        text = window.GetPaintManager().FindControl(QStringLiteral("MessageText"))->GetText();
        Click(window, "confirm_btn");
    });
    ShowMessage(nullptr, QStringLiteral("Delete"), QStringLiteral("menu_exit"), 96, true,
                kMessageQuestion);
    EXPECT_EQ(title, QStringLiteral("Delete"));
    EXPECT_EQ(text, QStringLiteral("Exit"));
}

TEST_F(MsgWndTest, AnUnknownDpiIsLoggedAndTakenAs96) {
    dui::test::DebugCapture log;
    int dpi = 0;
    WhenOpen([&](CMsgWnd& window) {
        dpi = window.GetPaintManager().GetDPI();
        Click(window, "cancel_btn");
    });
    ShowMessage(nullptr, {}, QStringLiteral("text"), 100, false, kMessageNotice);
    EXPECT_TRUE(log.Contains("MSG_WND DPI SET ERROR"));
    EXPECT_EQ(dpi, 96);
}

}  // namespace
