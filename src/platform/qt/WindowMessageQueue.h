#pragma once
// One window's message queue: messages by number with wParam and lParam, posted or sent from
// any thread and always handled on the thread that owns the queue (the UI thread).
//
// A send from another thread blocks until the handler has run. So that a UI thread waiting
// for that very sender (joining it at shutdown) cannot deadlock, Shutdown() releases every
// blocked sender with a result of 0 and refuses later messages; stop the queue before joining.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

class WindowMessageQueue : public QObject {
public:
    using Handler = std::function<LRESULT(unsigned message, WPARAM wParam, LPARAM lParam)>;

    // The queue belongs to the thread that creates it.
    explicit WindowMessageQueue(Handler handler, QObject* parent = nullptr);
    ~WindowMessageQueue() override;

    // Queues the message for the owning thread; false once the queue is shut down.
    bool PostMessage(unsigned message, WPARAM wParam, LPARAM lParam);

    // Runs the handler at once on the owning thread; from any other thread waits until the
    // handler has run there. Returns the handler's result, or 0 when the queue is (or gets)
    // shut down before the message was handled.
    LRESULT SendMessage(unsigned message, WPARAM wParam, LPARAM lParam);

    // Refuses further messages and releases every blocked sender. Safe from any thread.
    void Shutdown();
    bool IsShutDown() const;

protected:
    bool event(QEvent* event) override;

private:
    struct PendingSend;
    class MessageEvent;

    bool OnOwningThread() const;
    bool IsMessageEvent(const QEvent* event) const;

    Handler m_handler;
    mutable std::mutex m_lock;
    bool m_shutDown = false;
    std::vector<std::shared_ptr<PendingSend>> m_pendingSends;
};
