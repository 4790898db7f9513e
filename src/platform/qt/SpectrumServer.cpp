#include "platform/qt/SpectrumServer.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/DebugLog.h"
#include "platform/qt/PeerCredentials.h"

SpectrumServer::SpectrumServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

SpectrumServer::~SpectrumServer() {
    if (server_ != nullptr) {
        server_->close();
    }
}

bool SpectrumServer::Listen(const QString& path) {
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        error_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SpectrumServer::OnConnection);
    return true;
}

void SpectrumServer::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            DebugLog::Write("audio socket: refused a connection from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        readers_.emplace(socket, SpectrumFrameReader{});
        if (!greeting_.empty()) {
            socket->write(reinterpret_cast<const char*>(greeting_.data()),
                          static_cast<qint64>(greeting_.size()));
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { OnDisconnected(socket); });
    }
}

void SpectrumServer::SendToAll(std::vector<uint8_t> message) {
    greeting_ = std::move(message);
    for (auto& [socket, reader] : readers_) {
        socket->write(reinterpret_cast<const char*>(greeting_.data()),
                      static_cast<qint64>(greeting_.size()));
    }
}

void SpectrumServer::OnReadable(QLocalSocket* socket) {
    const auto found = readers_.find(socket);
    if (found == readers_.end()) {
        return;
    }
    SpectrumFrameReader& reader = found->second;
    const std::size_t refusedBefore = reader.Refused();
    const QByteArray bytes = socket->readAll();
    const bool intact = reader.Feed(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size())),
                                    [this](const SpectrumFrameReader::Message& message) {
                                        handler_(message.kind, message.payload);
                                    });
    refused_ += reader.Refused() - refusedBefore;
    if (!intact) {
        DebugLog::Write("audio socket: the stream is out of step, dropping the connection");
        ++dropped_;
        readers_.erase(found);
        socket->abort();
        socket->deleteLater();
    }
}

void SpectrumServer::OnDisconnected(QLocalSocket* socket) {
    const auto found = readers_.find(socket);
    if (found == readers_.end()) {
        return;
    }
    // Whatever arrived with the end of the connection still counts.
    OnReadable(socket);
    const auto still = readers_.find(socket);
    if (still != readers_.end()) {
        if (still->second.Pending() > 0) {
            ++truncated_;
        }
        readers_.erase(still);
        socket->deleteLater();
    }
}
