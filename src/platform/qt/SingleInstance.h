#pragma once
// One running program per user: a lock file decides which start is the first, and the first
// listens on a per-user local socket where later starts hand over registered messages.
//
// Wire format on the socket: one line of UTF-8 per message, "<name> <wParam> <lParam>\n",
// with decimal numbers (for example "ProductMessage 0 1\n"). Lines longer than 256 bytes and
// lines that do not parse are dropped. The first answers "ok\n" once it has handled a line, so
// a sender knows the message was taken and not merely left in a socket buffer.
//
// Both files live in $XDG_RUNTIME_DIR when it is set, else in a private 0700 folder of the
// temporary folder (owner and mode checked: a folder anyone could enter would let another user
// put a lock or socket of their own in our place). Only connections from processes of this
// user are taken.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "platform/qt/WindowMessageQueue.h"

class QLocalServer;

class SingleInstance : public QObject {
public:
    using Handler = std::function<void(const QString& name, WPARAM wParam, LPARAM lParam)>;

    explicit SingleInstance(const QString& key);
    ~SingleInstance() override;

    // False only when another running instance holds the lock. Any other lock failure (an
    // unusable runtime folder, say) is logged and this process runs as the first, without the
    // lock: refusing to start would leave the user with no program at all.
    bool Acquire();
    bool IsPrimary() const { return m_server != nullptr; }
    // Called on this object's thread for every message a later start sends.
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    // From a later start: delivers one message to the first; false when none takes it in time.
    bool SendToPrimary(const QString& name, WPARAM wParam, LPARAM lParam,
                       int timeoutMs = 1000) const;

    QString SocketPath() const;
    QString LockPath() const;

private:
    void OnConnection();

    QString m_base;  // empty when no safe folder exists
    std::string m_folderError;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    Handler m_handler;
};
