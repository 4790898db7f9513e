#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>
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

// A first instance whose event loop runs on its own thread, as a running program's does, so a
// later start on the test's thread can wait for its answer.
class PrimaryOnThread {
public:
    explicit PrimaryOnThread(const QString& key) {
        thread.start();
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &context,
            [this, key] {
                instance = std::make_unique<SingleInstance>(key);
                acquired = instance->Acquire();
                instance->SetHandler([this](const QString& name, WPARAM w, LPARAM l) {
                    const std::lock_guard guard(lock);
                    received.push_back({name, w, l});
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~PrimaryOnThread() {
        QMetaObject::invokeMethod(
            &context, [this] { instance.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    bool Acquired() const { return acquired; }
    QString LockPath() const { return instance->LockPath(); }
    std::vector<Message> Received() {
        const std::lock_guard guard(lock);
        return received;
    }

private:
    QThread thread;
    QObject context;
    std::unique_ptr<SingleInstance> instance;
    bool acquired = false;
    std::mutex lock;
    std::vector<Message> received;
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
    PrimaryOnThread first(QStringLiteral("DRAVUN MOSKERAL Device"));
    ASSERT_TRUE(first.Acquired());

    SingleInstance second(QStringLiteral("DRAVUN MOSKERAL Device"));
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsPrimary());
    EXPECT_TRUE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 5000));

    const std::vector<Message> received = first.Received();
    ASSERT_EQ(received.size(), 1u);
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

    PrimaryOnThread first(QStringLiteral("key"));
    ASSERT_TRUE(first.Acquired());
    SingleInstance second(QStringLiteral("key"));
    EXPECT_TRUE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 5000));
    EXPECT_EQ(first.Received().size(), 1u);
}

// Its socket still accepts connections, but nobody reads them: the message is not taken.
TEST_F(SingleInstanceTest, ARunningInstanceThatDoesNotAnswerHasNotTakenTheMessage) {
    SingleInstance hung(QStringLiteral("key"));
    ASSERT_TRUE(hung.Acquire());
    SingleInstance second(QStringLiteral("key"));
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 300));
}

// Only another instance holding the lock means "already running"; a lock that cannot be made
// at all must not keep every start from running.
TEST_F(SingleInstanceTest, AnUnusableRuntimeFolderStillLetsTheProgramRun) {
    SingleInstance probe(QStringLiteral("key"));
    ASSERT_TRUE(QDir().mkpath(probe.LockPath() + QStringLiteral("/taken")));

    SingleInstance first(QStringLiteral("key"));
    EXPECT_TRUE(first.Acquire());
}

TEST_F(SingleInstanceTest, SendingWithNoRunningInstanceFailsWithinItsTimeout) {
    SingleInstance lone(QStringLiteral("nobody"));
    EXPECT_FALSE(lone.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 200));
}

}  // namespace
