#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "instance_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

struct Message {
    QString name;
    WPARAM wParam;
    LPARAM lParam;
};

// Each test gets its own runtime folder, so the lock and socket are its own.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }

    QTemporaryDir runtime;
};

TEST_F(SingleInstanceTest, TheSecondStartFindsTheFirstAndHandsItTheMessage) {
    SingleInstance first(QStringLiteral("DRAVUN MOSKERAL Device"));
    ASSERT_TRUE(first.Acquire());
    std::vector<Message> received;
    first.SetHandler([&](const QString& name, WPARAM w, LPARAM l) {
        received.push_back({name, w, l});
    });

    SingleInstance second(QStringLiteral("DRAVUN MOSKERAL Device"));
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsPrimary());
    EXPECT_TRUE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
    EXPECT_EQ(received[0].name, QStringLiteral("ProductMessage"));
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, 1);
    EXPECT_TRUE(first.LockPath().startsWith(runtime.path()));
}

TEST_F(SingleInstanceTest, MalformedAndOverlongLinesAreDropped) {
    SingleInstance first(QStringLiteral("key"));
    ASSERT_TRUE(first.Acquire());
    std::vector<Message> received;
    first.SetHandler([&](const QString& name, WPARAM w, LPARAM l) {
        received.push_back({name, w, l});
    });

    QLocalSocket socket;
    socket.connectToServer(first.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("ProductMessage x 1\n");
    socket.write("OnlyAName\n");
    socket.write(QByteArray(300, 'A') + '\n');
    socket.write("LightControl 1 0\n");
    ASSERT_TRUE(socket.waitForBytesWritten(2000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, QStringLiteral("LightControl"));
}

TEST_F(SingleInstanceTest, TheNextStartIsFirstOnceTheRunningOneHasGone) {
    {
        SingleInstance first(QStringLiteral("key"));
        ASSERT_TRUE(first.Acquire());
    }
    SingleInstance next(QStringLiteral("key"));
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedRunDoesNotBlockTheNextStart) {
    SingleInstance probe(QStringLiteral("key"));
    QFile leftover(probe.SocketPath());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance first(QStringLiteral("key"));
    ASSERT_TRUE(first.Acquire());
    bool got = false;
    first.SetHandler([&](const QString&, WPARAM, LPARAM) { got = true; });
    SingleInstance second(QStringLiteral("key"));
    EXPECT_TRUE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return got; }, 5000));
}

TEST_F(SingleInstanceTest, SendingWithNoRunningInstanceFailsWithinItsTimeout) {
    SingleInstance lone(QStringLiteral("nobody"));
    EXPECT_FALSE(lone.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 200));
}

}  // namespace
