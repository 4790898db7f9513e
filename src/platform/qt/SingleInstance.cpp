#include "platform/qt/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

#include "platform/DebugLog.h"

namespace {

constexpr qsizetype kMaxLine = 256;

QString RuntimeFolder(QString& suffix) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) {
        return QString::fromLocal8Bit(runtime);
    }
    suffix = QStringLiteral("-%1").arg(getuid());
    return QDir::tempPath();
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
    QString suffix;
    const QString folder = RuntimeFolder(suffix);
    m_base = folder + QChar('/') + FileStem(key) + suffix;
}

SingleInstance::~SingleInstance() {
    if (m_server != nullptr) {
        m_server->close();
    }
}

QString SingleInstance::SocketPath() const {
    return m_base + QStringLiteral(".socket");
}

QString SingleInstance::LockPath() const {
    return m_base + QStringLiteral(".lock");
}

bool SingleInstance::Acquire() {
    if (m_server != nullptr) {
        return true;
    }
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Held for the whole run, so it never goes stale by age; Qt still takes over a lock whose
    // owner process has died.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return false;
    }
    m_lock = std::move(lock);
    // We hold the lock, so a socket file still there is a leftover of a crashed run.
    QLocalServer::removeServer(SocketPath());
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
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray line = name.toUtf8() + ' ' + QByteArray::number(qulonglong(wParam)) + ' ' +
                            QByteArray::number(qlonglong(lParam)) + '\n';
    // The first instance may hold the lock a moment before it listens: retry until the deadline.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(line);
            const bool written =
                socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)));
            socket.disconnectFromServer();
            return written || socket.bytesToWrite() == 0;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
}
