#include "platform/qt/SingleInstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <string>

#include "platform/DebugLog.h"
#include "platform/UserSocketPath.h"
#include "platform/qt/PeerCredentials.h"

namespace {

constexpr qsizetype kMaxLine = 256;
constexpr char kTaken[] = "ok\n";
constexpr int kLockSettleMs = 200;

// A lock another instance holds names its process; anything else in its place (a folder, say)
// is not one. An instance that has only just made the file gets a moment to write it.
bool HeldByAnInstance(QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application)) {
        return true;
    }
    QThread::msleep(kLockSettleMs);
    return lock.getLockInfo(&pid, &host, &application);
}

std::string LockErrorText(QLockFile::LockError error) {
    switch (error) {
        case QLockFile::LockFailedError:
            return "something that is not a lock is in its place";
        case QLockFile::PermissionError:
            return "no permission to create it";
        case QLockFile::UnknownError:
            return "it cannot be created";
        default:
            return "error " + std::to_string(static_cast<int>(error));
    }
}

// A file name made of the key's letters and digits, so any key is safe in a path.
QString FileStem(const QString& key) {
    QString stem;
    for (QChar c : key) {
        stem += (c.isLetterOrNumber() ? c : QChar('-'));
    }
    return stem;
}

}  // namespace

SingleInstance::SingleInstance(const QString& key) {
    const UserSocketPath where = UserSocketPath::For(FileStem(key).toStdString());
    m_base = QString::fromStdString(where.path);
    m_folderError = where.error;
}

SingleInstance::~SingleInstance() {
    if (m_server != nullptr) {
        m_server->close();
    }
}

QString SingleInstance::SocketPath() const {
    return m_base.isEmpty() ? QString() : m_base + QStringLiteral(".socket");
}

QString SingleInstance::LockPath() const {
    return m_base.isEmpty() ? QString() : m_base + QStringLiteral(".lock");
}

bool SingleInstance::Acquire() {
    if (m_server != nullptr) {
        return true;
    }
    if (m_base.isEmpty()) {
        DebugLog::Write("single instance: " + m_folderError +
                        "; running without the single-instance check");
        return true;
    }
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Held for the whole run, so it never goes stale by age; Qt still takes over a lock whose
    // owner process has died.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        // We hold the lock, so a socket file still there is a leftover of a crashed run.
        QLocalServer::removeServer(SocketPath());
    } else if (lock->error() == QLockFile::LockFailedError && HeldByAnInstance(*lock)) {
        return false;
    } else {
        DebugLog::Write("single instance: cannot use the lock " + LockPath().toStdString() + " (" +
                        LockErrorText(lock->error()) + "); running as the first instance");
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(SocketPath())) {
        DebugLog::Write("single instance: cannot listen on " + SocketPath().toStdString() + ": " +
                        m_server->errorString().toStdString());
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] { OnConnection(); });
    return true;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            DebugLog::Write("single instance: refused a connection from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kMaxLine + 1).trimmed();
                const QList<QByteArray> parts = line.split(' ');
                bool okW = false;
                bool okL = false;
                const WPARAM wParam = parts.size() == 3 ? parts[1].toULongLong(&okW) : 0;
                const LPARAM lParam = parts.size() == 3 ? parts[2].toLongLong(&okL) : 0;
                if (okW && okL && !parts[0].isEmpty() && m_handler) {
                    m_handler(QString::fromUtf8(parts[0]), wParam, lParam);
                    socket->write(kTaken);
                }
            }
            // A sender that never ends its line is cut off rather than buffered without end.
            if (socket->bytesAvailable() > kMaxLine) {
                socket->abort();
            }
        });
    }
}

bool SingleInstance::SendToPrimary(const QString& name, WPARAM wParam, LPARAM lParam,
                                   int timeoutMs) const {
    if (m_base.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray line = name.toUtf8() + ' ' + QByteArray::number(qulonglong(wParam)) + ' ' +
                            QByteArray::number(qlonglong(lParam)) + '\n';
    // The first instance may hold the lock a moment before it listens: retry until the deadline.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(line);
            // A running instance whose event loop hangs still accepts the connection: only its
            // answer shows it took the message.
            QByteArray answer;
            while (!answer.contains('\n') && !deadline.hasExpired() &&
                   socket.state() == QLocalSocket::ConnectedState) {
                if (socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
                    answer += socket.readAll();
                }
            }
            socket.abort();
            return answer == kTaken;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
}
