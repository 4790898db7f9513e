// The program as a user starts it: one instance per user, a clear word without a display, and
// a simulated keyboard that ends up selected.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/SingleInstance.h"

#include <csignal>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "program_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override {
        for (QProcess* process : started) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
            delete process;
        }
    }

    QProcessEnvironment Environment(bool display = true) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (display) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        return env;
    }
    QProcess* Start(const QStringList& arguments, bool display = true) {
        auto* process = new QProcess();
        started.push_back(process);
        process->setProcessEnvironment(Environment(display));
        process->setProgram(QStringLiteral(MOSKERAL_PROGRAM));
        process->setArguments(arguments);
        process->start();
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }
    // Reads the process's standard error until it holds `text` or the time is up.
    static bool WaitForError(QProcess& process, QByteArray& collected, const char* text) {
        return QTest::qWaitFor(
            [&] {
                process.waitForReadyRead(50);
                collected += process.readAllStandardError();
                return collected.contains(text);
            },
            10000);
    }

    QTemporaryDir runtime;
    QTemporaryDir data;
    std::vector<QProcess*> started;
};

TEST_F(ProgramTest, ASecondStartHandsOverAndExitsWhileTheFirstComesToTheFront) {
    QProcess* first = Start({QStringLiteral("--debug")});
    QByteArray firstLog;
    ASSERT_TRUE(WaitForError(*first, firstLog, "windowinit"));
    const QString socket = SingleInstance(QStringLiteral("DRAVUN MOSKERAL Device")).SocketPath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 5000));

    QProcess* second = Start({});
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);

    EXPECT_TRUE(WaitForError(*first, firstLog, "ProductMessage 0 1: to the front"));
    EXPECT_EQ(first->state(), QProcess::Running);
}

// A running instance that hangs must not keep the user from the program: the next start waits
// for its answer only so long, then runs itself.
TEST_F(ProgramTest, ASecondStartRunsWhenTheRunningOneDoesNotAnswer) {
    QProcess* first = Start({QStringLiteral("--debug")});
    QByteArray firstLog;
    ASSERT_TRUE(WaitForError(*first, firstLog, "windowinit"));
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGSTOP), 0);

    QProcess* second = Start({QStringLiteral("--debug")});
    QByteArray secondLog;
    EXPECT_TRUE(WaitForError(*second, secondLog, "running as the first instance"));
    EXPECT_TRUE(WaitForError(*second, secondLog, "windowinit"));
    EXPECT_EQ(second->state(), QProcess::Running);
    ::kill(static_cast<pid_t>(first->processId()), SIGCONT);
}

TEST_F(ProgramTest, AnUnusableRuntimeFolderStillStartsTheProgram) {
    const QString lock = SingleInstance(QStringLiteral("DRAVUN MOSKERAL Device")).LockPath();
    ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/taken")));

    QProcess* process = Start({QStringLiteral("--debug")});
    QByteArray log;
    EXPECT_TRUE(WaitForError(*process, log, "cannot use the lock"));
    EXPECT_TRUE(WaitForError(*process, log, "windowinit"));
    EXPECT_EQ(process->state(), QProcess::Running);
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndEnds) {
    QProcess* process = Start({}, false);
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 1);
    EXPECT_TRUE(process->readAllStandardError().contains("no display"));
}

TEST_F(ProgramTest, BadArgumentsAreAUsageErrorAlsoWhileAnInstanceRuns) {
    const QStringList badStarts[] = {
        {QStringLiteral("--simulate"), QStringLiteral("toaster")},
        {QStringLiteral("--simulate"), QStringLiteral("keyboard-wired,sparkle=1")},
        {QStringLiteral("--frobnicate")},
        {QStringLiteral("--simulate"), QStringLiteral("keyboard-wired"),
         QStringLiteral("--simulate"), QStringLiteral("keyboard-both")},
    };
    auto expectUsageError = [&](const char* when) {
        for (const QStringList& arguments : badStarts) {
            QProcess* process = Start(arguments);
            ASSERT_TRUE(process->waitForFinished(10000));
            EXPECT_EQ(process->exitCode(), 2) << when << ": " << arguments.join(' ').toStdString();
            EXPECT_TRUE(process->readAllStandardError().contains("usage:")) << when;
        }
    };
    expectUsageError("alone");

    QProcess* first = Start({QStringLiteral("--debug")});
    QByteArray firstLog;
    ASSERT_TRUE(WaitForError(*first, firstLog, "windowinit"));
    const QString socket = SingleInstance(QStringLiteral("DRAVUN MOSKERAL Device")).SocketPath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 5000));
    expectUsageError("beside a running instance");
    // None of them reached the running instance.
    first->waitForReadyRead(200);
    firstLog += first->readAllStandardError();
    EXPECT_FALSE(firstLog.contains("ProductMessage 0 1"));
}

TEST_F(ProgramTest, ASimulatedKeyboardIsFoundAndItsItemSelected) {
    QProcess* process = Start({QStringLiteral("--simulate"), QStringLiteral("keyboard-wired"),
                               QStringLiteral("--debug")});
    QByteArray log;
    EXPECT_TRUE(WaitForError(*process, log, "添加一个键盘设备"));
    EXPECT_TRUE(WaitForError(*process, log, "selectchanged device_select"));
}

}  // namespace
