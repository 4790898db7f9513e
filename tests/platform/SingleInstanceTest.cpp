#include "platform/qt/PeerCredentials.h"
#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>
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

// Without a runtime folder: a private folder of the temporary folder, never one that others
// may enter.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(temp.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedTmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
    }
    QString Private() const {
        return temp.path() + QStringLiteral("/dravun-moskeral-%1").arg(getuid());
    }

    QTemporaryDir temp;
    QByteArray savedRuntime;
    QByteArray savedTmp;
};

TEST_F(PrivateFolderTest, TheLockAndSocketGoIntoAFolderOnlyThisUserMayEnter) {
    PrimaryOnThread first(QStringLiteral("key"));
    ASSERT_TRUE(first.Acquired());
    EXPECT_TRUE(first.LockPath().startsWith(Private() + QChar('/')));
    struct stat status {};
    ASSERT_EQ(::stat(Private().toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, getuid());
    SingleInstance second(QStringLiteral("key"));
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 5000));
}

TEST_F(PrivateFolderTest, AFolderOthersMayEnterIsNotUsed) {
    ASSERT_TRUE(QDir().mkpath(Private()));
    ASSERT_EQ(::chmod(Private().toLocal8Bit().constData(), 0755), 0);
    SingleInstance first(QStringLiteral("key"));
    // The program still runs, only without the check; nothing is put into that folder.
    EXPECT_TRUE(first.Acquire());
    EXPECT_FALSE(first.IsPrimary());
    EXPECT_TRUE(first.SocketPath().isEmpty());
    EXPECT_TRUE(QDir(Private()).isEmpty());
    SingleInstance second(QStringLiteral("key"));
    EXPECT_FALSE(second.SendToPrimary(QStringLiteral("ProductMessage"), 0, 1, 200));
}

TEST(PeerIsThisUser, TellsThisUsersPeerFromAnotherUsers) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsThisUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(PeerIsThisUser(-1));
    if (getuid() != 0) {
        GTEST_SKIP() << "connecting as another user needs root";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 0777), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = (folder.path() + QStringLiteral("/peer.socket")).toLocal8Bit();
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool ok =
            ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        char byte = 0;
        // Held open until the parent has looked at the connection.
        if (ok) {
            [[maybe_unused]] const auto got = ::read(client, &byte, 1);
        }
        ::_exit(ok ? 0 : 1);
    }
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(PeerIsThisUser(accepted));
    ::close(accepted);
    ::close(listener);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
