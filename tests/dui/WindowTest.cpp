#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DuiTestSupport.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CMenuWnd.h"
#include "dui/CSkinSnapshot.h"
#include "dui/CTrayIcon.h"

#include <QLineEdit>

namespace dui::test {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixtureSkin(); }
    void TearDown() override { CResourceManager::GetInstance().LoadLanguage(QString()); }
};

TEST_F(WindowTest, MenuPickReachesTheOwnerAsMessage1145WithTheItem) {
    CResourceManager::GetInstance().LoadLanguage(QStringLiteral("lang_en.xml"));
    TestWindow owner(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(owner.Create(nullptr, "owner"));
    MenuCmd picked;
    int picks = 0;
    owner.onMessage = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == WM_MENUCLICK) {
            picked = *reinterpret_cast<const MenuCmd*>(wParam);
            ++picks;
        }
        return 0;
    };

    QPointer<CMenuWnd> first = CMenuWnd::CreateMenu(&owner, QStringLiteral("menu.xml"), {50, 50});
    ASSERT_NE(first, nullptr);
    QPointer<CMenuWnd> menu = CMenuWnd::CreateMenu(&owner, QStringLiteral("menu.xml"), {60, 60});
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));  // one menu at a time
    EXPECT_EQ(CMenuWnd::GetOpenMenu(), menu);

    ASSERT_EQ(menu->GetItemName(2), "about_menu");
    EXPECT_TRUE(menu->GetItemRect(1).isEmpty());  // the separator
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->GetItemRect(2).center());
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picked.szName, "about_menu");
    EXPECT_EQ(picked.szUserData, "7");
    EXPECT_EQ(picked.szText, "About");
    EXPECT_TRUE(picked.bChecked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }, 2000));

    EXPECT_EQ(CMenuWnd::CreateMenu(&owner, QStringLiteral("no_menu.xml"), {0, 0}), nullptr);
}

TEST_F(WindowTest, MenuOpensOnTheSideItsAlignmentNames) {
    TestWindow owner(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(owner.Create(nullptr, "owner"));
    const QPoint point(400, 300);
    QPointer<CMenuWnd> menu = CMenuWnd::CreateMenu(&owner, QStringLiteral("menu.xml"), point,
                                                   eMenuAlignment_Right | eMenuAlignment_Bottom);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->geometry().bottomRight(), point - QPoint(1, 1));
    menu->close();
}

TEST_F(WindowTest, LanguageSwitchChangesEveryResourceText) {
    CResourceManager& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadLanguage(QStringLiteral("lang_en.xml")));
    TestWindow window(QStringLiteral("language.xml"));
    ASSERT_TRUE(window.Create(nullptr, "language"));
    auto* entry = window.Find<CEditUI>("entry");
    auto* action = window.Find("action");
    EXPECT_EQ(window.Find("greeting")->GetText(), "Hello");
    EXPECT_EQ(action->GetText(), "Apply");
    EXPECT_EQ(action->toolTip(), "Apply the change");
    EXPECT_EQ(entry->findChild<QLineEdit*>()->placeholderText(), "Type here");
    EXPECT_EQ(window.Find("choice")->GetText(), "Wave");

    resources.SetLanguage(QStringLiteral("Deutsch"));
    ASSERT_TRUE(resources.LoadLanguage(QStringLiteral("lang_de.xml")));
    resources.ReloadText();
    EXPECT_EQ(window.Find("greeting")->GetText(), "Hallo");
    EXPECT_EQ(action->GetText(), "Anwenden");
    EXPECT_EQ(action->toolTip(), "Die Änderung anwenden");
    EXPECT_EQ(entry->findChild<QLineEdit*>()->placeholderText(), "Hier tippen");
    EXPECT_EQ(window.Find("choice")->GetText(), "Welle");
    EXPECT_EQ(window.Find("unknown")->GetText(), "missing_key");  // no text: the key shows
    EXPECT_EQ(window.Find("plain")->GetText(), "hello_key");      // not a resource text

    EXPECT_FALSE(resources.LoadLanguage(QStringLiteral("no_language.xml")));
    EXPECT_EQ(window.Find("greeting")->GetText(), "hello_key");
}

TEST_F(WindowTest, DpiRuleScalesFixedSizesAndTheWindow) {
    TestWindow window(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(window.Create(nullptr, "dpi"));
    window.Show();
    CPaintManagerUI& manager = window.GetPaintManager();
    auto* button = window.Find("ok_btn");
    EXPECT_EQ(button->GetPos().size(), QSize(100, 40));
    EXPECT_EQ(window.size(), QSize(400, 300));

    manager.SetDPI(144);
    EXPECT_EQ(manager.GetDPI(), 144);
    EXPECT_EQ(window.size(), QSize(600, 450));
    EXPECT_EQ(button->GetPos().size(), QSize(150, 60));
    EXPECT_EQ(button->GetFixedWidth(), 100);  // the layout value itself is kept

    DebugCapture log;
    for (int odd : {0, 100, 97, 200, -96}) {
        EXPECT_EQ(CPaintManagerUI::NormalizeDpi(odd), 96) << odd;
    }
    for (int valid : {48, 72, 96, 120, 144, 168, 192}) {
        EXPECT_EQ(CPaintManagerUI::NormalizeDpi(valid), valid);
    }
    manager.SetDPI(100);
    EXPECT_EQ(manager.GetDPI(), 96);
    EXPECT_EQ(button->GetPos().size(), QSize(100, 40));
    EXPECT_TRUE(log.Contains("DPI 100"));
}

TEST_F(WindowTest, BlockingSendFromAWorkerRunsOnTheUiThread) {
    TestWindow window(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(window.Create(nullptr, "send"));
    const auto uiThread = std::this_thread::get_id();
    std::atomic<bool> ranOnUiThread{false};
    window.onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        ranOnUiThread = std::this_thread::get_id() == uiThread;
        return message == WM_USER + 5 ? static_cast<LRESULT>(wParam) * lParam : 0;
    };
    std::atomic<LRESULT> result{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = window.SendMessage(WM_USER + 5, 6, 7);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_TRUE(ranOnUiThread.load());

    // A closed window refuses messages instead of leaving senders waiting.
    window.Close(0);
    EXPECT_FALSE(window.PostMessage(WM_USER + 5, 1, 1));
    std::thread late([&] { result = window.SendMessage(WM_USER + 5, 1, 1); });
    late.join();
    EXPECT_EQ(result.load(), 0);
}

TEST_F(WindowTest, ModalWindowReturnsItsCloseResult) {
    TestWindow window(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(window.Create(nullptr, "modal"));
    bool initialised = false;
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == DUI_MSGTYPE_WINDOWINIT) {
            initialised = true;
            window.Close(IDOK);
        }
    };
    EXPECT_EQ(window.ShowModal(), IDOK);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(window.IsClosed());
}

TEST_F(WindowTest, TrayIconWithoutNotificationAreaIsRefusedQuietly) {
    TestWindow owner(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(owner.Create(nullptr, "tray"));
    CTrayIcon tray;
    const bool created = tray.CreateTrayIcon(&owner, QIcon(), QStringLiteral("tip"));
    EXPECT_EQ(created, CTrayIcon::IsAvailable());
    EXPECT_EQ(tray.IsCreated(), created);
    EXPECT_EQ(tray.SetTooltipText(QStringLiteral("other")), created);
    tray.DeleteTrayIcon();
    EXPECT_FALSE(tray.IsVisible());
}

// The shipped demo renders at its own size in the dark look: no light default grey anywhere
// in its background, and the accent present.
TEST_F(WindowTest, SkinSnapshotRendersTheDemoInTheDarkLook) {
    CPaintManagerUI::SetResourcePath(QStringLiteral(MOSKERAL_SOURCE_DIR "/data/skin/"));
    ASSERT_TRUE(CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml")));
    QString error;
    const QImage image = CSkinSnapshot::Render(QStringLiteral("XML_DEMO"), {}, error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(800, 572));
    int light = 0;
    int accent = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor pixel = image.pixelColor(x, y);
            light += pixel.lightness() > 200 ? 1 : 0;
            accent += (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 110) ? 1 : 0;
        }
    }
    const int samples = (image.width() / 4) * (image.height() / 4);
    EXPECT_LT(light, samples / 20);
    EXPECT_GT(accent, 0);
    EXPECT_LT(image.pixelColor(400, 560).lightness(), 40);

    const QImage large = CSkinSnapshot::Render(QStringLiteral("XML_DEMO"), {QString(), 144}, error);
    EXPECT_EQ(large.size(), QSize(1200, 858));
}

}  // namespace
}  // namespace dui::test
