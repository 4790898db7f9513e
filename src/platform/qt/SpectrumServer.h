#pragma once
// The program's end of the audio companion's socket: listens on a per-user local socket, takes
// connections only from processes of the same user, and hands every valid message to a handler
// on this object's thread.
//
// Per connection: a refused message (unknown kind, bad length for its kind) is skipped and the
// connection kept; a broken stream (wrong magic, a length above the limit) drops the
// connection; the bytes of a message cut off by the connection's end are discarded. The
// counters say what happened, for the log and the tests.

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "platform/SpectrumWire.h"

class QLocalServer;
class QLocalSocket;

class SpectrumServer : public QObject {
public:
    using Handler = std::function<void(spectrum_wire::Kind, std::span<const uint8_t>)>;

    explicit SpectrumServer(Handler handler, QObject* parent = nullptr);
    ~SpectrumServer() override;

    // Listens at `path`, replacing a stale socket file a crashed run left there.
    bool Listen(const QString& path);
    QString ErrorString() const { return error_; }

    // Writes `message` to every connection and to every later one when it connects (the
    // companion restarted must hear it too).
    void SendToAll(std::vector<uint8_t> message);

    std::size_t Refused() const { return refused_; }
    std::size_t Dropped() const { return dropped_; }
    std::size_t Truncated() const { return truncated_; }
    std::size_t Connections() const { return readers_.size(); }

private:
    void OnConnection();
    void OnReadable(QLocalSocket* socket);
    void OnDisconnected(QLocalSocket* socket);

    Handler handler_;
    QLocalServer* server_ = nullptr;
    std::map<QLocalSocket*, SpectrumFrameReader> readers_;
    QString error_;
    std::vector<uint8_t> greeting_;
    std::size_t refused_ = 0;
    std::size_t dropped_ = 0;
    std::size_t truncated_ = 0;
};
