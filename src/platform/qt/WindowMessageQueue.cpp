#include "platform/qt/WindowMessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <condition_variable>

namespace {
const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
}

// The rendezvous between a blocked sender and the owning thread.
struct WindowMessageQueue::PendingSend {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    LRESULT result = 0;

    void Finish(LRESULT value) {
        {
            std::lock_guard guard(lock);
            if (finished) {
                return;
            }
            finished = true;
            result = value;
        }
        done.notify_all();
    }
};

// A message on its way; an event destroyed unhandled (queue deleted) releases its sender.
class WindowMessageQueue::MessageEvent : public QEvent {
public:
    MessageEvent(unsigned number, WPARAM first, LPARAM second, std::shared_ptr<PendingSend> sender)
        : QEvent(kMessageEventType),
          message(number),
          wParam(first),
          lParam(second),
          pending(std::move(sender)) {}
    ~MessageEvent() override {
        if (pending) {
            pending->Finish(0);
        }
    }

    const unsigned message;
    const WPARAM wParam;
    const LPARAM lParam;
    const std::shared_ptr<PendingSend> pending;
};

WindowMessageQueue::WindowMessageQueue(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

WindowMessageQueue::~WindowMessageQueue() {
    Shutdown();
}

bool WindowMessageQueue::OnOwningThread() const {
    return QThread::currentThread() == thread();
}

bool WindowMessageQueue::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard guard(m_lock);
    if (m_shutDown) {
        return false;
    }
    // postEvent is thread-safe; the lock keeps a post from racing past Shutdown().
    QCoreApplication::postEvent(this, new MessageEvent(message, wParam, lParam, nullptr));
    return true;
}

LRESULT WindowMessageQueue::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    if (OnOwningThread()) {
        if (IsShutDown()) {
            return 0;
        }
        return m_handler ? m_handler(message, wParam, lParam) : 0;
    }
    auto pending = std::make_shared<PendingSend>();
    {
        std::lock_guard guard(m_lock);
        if (m_shutDown) {
            return 0;
        }
        m_pendingSends.push_back(pending);
        QCoreApplication::postEvent(this, new MessageEvent(message, wParam, lParam, pending));
    }
    std::unique_lock wait(pending->lock);
    pending->done.wait(wait, [&] { return pending->finished; });
    return pending->result;
}

void WindowMessageQueue::Shutdown() {
    std::vector<std::shared_ptr<PendingSend>> released;
    {
        std::lock_guard guard(m_lock);
        m_shutDown = true;
        released.swap(m_pendingSends);
    }
    for (const auto& pending : released) {
        pending->Finish(0);
    }
}

bool WindowMessageQueue::IsShutDown() const {
    std::lock_guard guard(m_lock);
    return m_shutDown;
}

bool WindowMessageQueue::IsMessageEvent(const QEvent* event) const {
    // Messages are built under this lock on the posting thread. Qt hands them over through its
    // own queue lock, which race detectors cannot see; taking ours first makes the hand-over
    // visible to them too.
    std::lock_guard guard(m_lock);
    return event->type() == kMessageEventType;
}

bool WindowMessageQueue::event(QEvent* event) {
    if (!IsMessageEvent(event)) {
        return QObject::event(event);
    }
    auto* message = static_cast<MessageEvent*>(event);
    if (message->pending) {
        std::lock_guard guard(m_lock);
        std::erase(m_pendingSends, message->pending);
    }
    if (IsShutDown()) {
        return true;  // the event's destructor releases a waiting sender with 0
    }
    const LRESULT result =
        m_handler ? m_handler(message->message, message->wParam, message->lParam) : 0;
    if (message->pending) {
        message->pending->Finish(result);
    }
    return true;
}
