#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/qt/RegisteredMessage.h"
#include "platform/qt/WindowMessageQueue.h"

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);  // lives to the end
    return *app;
}

struct Handled {
    unsigned message;
    WPARAM wParam;
    LPARAM lParam;
    bool onOwningThread;
};

class WindowMessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    WindowMessageQueue queue{[this](unsigned message, WPARAM wParam, LPARAM lParam) {
        handled.push_back({message, wParam, lParam, QThread::currentThread() == owner});
        return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
    }};
    QThread* owner = QThread::currentThread();
    std::vector<Handled> handled;
};

TEST_F(WindowMessageQueueTest, PostsFromAWorkerRunInOrderOnTheOwningThread) {
    std::thread worker([&] {
        for (WPARAM i = 0; i < 3; ++i) {
            EXPECT_TRUE(queue.PostMessage(3090, i, 0));
        }
    });
    worker.join();
    EXPECT_TRUE(handled.empty());  // nothing runs until the owner's loop turns
    QCoreApplication::processEvents();
    ASSERT_EQ(handled.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(handled[i].wParam, i);
        EXPECT_TRUE(handled[i].onOwningThread);
    }
}

TEST_F(WindowMessageQueueTest, SendOnTheOwningThreadRunsAtOnce) {
    EXPECT_EQ(queue.SendMessage(3329, 40, 2), 42);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].message, 3329u);
}

TEST_F(WindowMessageQueueTest, SendFromAWorkerWaitsForTheHandlerAndReturnsItsResult) {
    std::atomic<LRESULT> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = queue.SendMessage(3331, 40, 2);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_TRUE(handled[0].onOwningThread);
}

// The owner joining a worker that is blocked in a send must not deadlock.
TEST_F(WindowMessageQueueTest, ShutdownReleasesABlockedSenderAndRefusesMore) {
    std::atomic<bool> sending{false};
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] {
        sending = true;
        result = queue.SendMessage(3090, 1, 1);
    });
    while (!sending) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it block in the send
    queue.Shutdown();
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_TRUE(queue.IsShutDown());
    EXPECT_FALSE(queue.PostMessage(3090, 0, 0));
    EXPECT_EQ(queue.SendMessage(3090, 1, 1), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled.empty());
}

TEST(RegisteredMessageTest, SameNameGivesSameNumberAndNamesDiffer) {
    const unsigned product = RegisterWindowMessage("DRAVUN MOSKERAL Device");
    const unsigned status = RegisterWindowMessage("{4695579F-999A-41d4-9FAF-EFFCE93EBF16}");
    EXPECT_GE(product, 0xC000u);
    EXPECT_LE(product, 0xFFFFu);
    EXPECT_NE(product, status);
    EXPECT_EQ(RegisterWindowMessage("DRAVUN MOSKERAL Device"), product);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

}  // namespace
