// The notification-area icon over the session bus: a panel's watcher there from the start, one
// that appears later, and none at all. Each test runs on a private bus of its own.
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>

#include <memory>

#include "UiTestSupport.h"
#include "hid/VirtualHidBus.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"

namespace {

constexpr int kWaitMs = 5000;

// A panel's watcher: takes item registrations and says a host is there.
class FakeWatcher : public QDBusVirtualObject {
public:
    FakeWatcher() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kName)) {}
    ~FakeWatcher() override {
        Stop();
        QDBusConnection::disconnectFromBus(kName);
    }

    bool Start() {
        return bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), this) &&
               bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    void Stop() {
        bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }
    // What a panel does when the icon is clicked.
    void Click(const QString& member) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            registered.value(0), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), member);
        call << 0 << 0;
        bus.send(call);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("RegisterStatusNotifierItem")) {
            registered.push_back(message.arguments().value(0).toString());
            return connection.send(message.createReply());
        }
        if (message.member() == QLatin1String("Get")) {
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(true))));
        }
        return false;
    }

    QStringList registered;

private:
    static constexpr const char* kName = "fake-watcher";
    QDBusConnection bus;
};

class TrayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        daemon = new QProcess();
        daemon->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (daemon->waitForStarted(5000) && daemon->waitForReadyRead(5000)) {
            address = daemon->readLine().trimmed();
        }
        if (!address.isEmpty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
            qputenv("MOSKERAL_TEST_OWN_BUS", "1");
        }
    }
    static void TearDownTestSuite() {
        daemon->kill();
        daemon->waitForFinished(5000);
        delete daemon;
    }

    void SetUp() override {
        if (address.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon did not start a private session bus";
        }
        ui::test::UseProgramSkin();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
    }

    void Open() {
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")));
        window->SetOnExit([this] { exited = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SelectorItems().empty(); }, kWaitMs));
    }
    // A start with --hidden: the keyboard the first scan finds does not bring the window up.
    void OpenHidden() {
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")));
        window->StartHidden();
        // The end of the first scan is announced right after the keyboard is shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->CountShownItems() > 0; }, kWaitMs));
        QTest::qWait(300);
    }
    void CloseButton() {
        window->GetPaintManager().SendNotify(
            window->GetPaintManager().FindControl(QStringLiteral("closebtn")),
            dui::DUI_MSGTYPE_CLICK);
    }
    // With an icon, closing only hides the window and the icon brings it back.
    void ExpectCloseHidesAndTheIconRestores(FakeWatcher& watcher) {
        // The first scan's end brings the window up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsShownOnScreen(); }, kWaitMs));
        CloseButton();
        window->close();
        QTest::qWait(50);
        EXPECT_FALSE(exited);
        EXPECT_FALSE(window->IsClosed());
        EXPECT_FALSE(window->IsShownOnScreen());
        watcher.Click(QStringLiteral("Activate"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->IsShownOnScreen(); }, kWaitMs));
    }

    static inline QProcess* daemon = nullptr;
    static inline QByteArray address;
    ui::test::UserDataFolder data;
    std::unique_ptr<CMainWnd> window;
    bool exited = false;
};

TEST_F(TrayTest, AWatcherThereFromTheStartGetsTheIcon) {
    FakeWatcher watcher;
    ASSERT_TRUE(watcher.Start());
    Open();
    EXPECT_TRUE(window->HasTrayIcon());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registered.size() == 1; }, kWaitMs));
    ExpectCloseHidesAndTheIconRestores(watcher);
}

TEST_F(TrayTest, AWatcherThatAppearsLaterGetsTheIconThen) {
    Open();
    EXPECT_FALSE(window->HasTrayIcon());
    FakeWatcher watcher;
    ASSERT_TRUE(watcher.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registered.size() == 1; }, kWaitMs));
    EXPECT_TRUE(window->HasTrayIcon());
    ExpectCloseHidesAndTheIconRestores(watcher);
}

TEST_F(TrayTest, AHiddenStartWithATrayTheWindowStaysHiddenUntilTheIconIsClicked) {
    FakeWatcher watcher;
    ASSERT_TRUE(watcher.Start());
    OpenHidden();
    ASSERT_TRUE(window->HasTrayIcon());
    EXPECT_FALSE(window->isVisible());
    watcher.Click(QStringLiteral("Activate"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->IsShownOnScreen(); }, kWaitMs));
}

TEST_F(TrayTest, AHiddenStartWithoutATrayTheWindowStartsMinimised) {
    OpenHidden();
    EXPECT_FALSE(window->HasTrayIcon());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(window->IsShownOnScreen());
}

TEST_F(TrayTest, WithoutAWatcherClosingEndsTheProgram) {
    Open();
    EXPECT_FALSE(window->HasTrayIcon());
    CloseButton();
    EXPECT_TRUE(QTest::qWaitFor([&] { return exited; }, kWaitMs));
    EXPECT_TRUE(window->IsClosed());
}

}  // namespace
