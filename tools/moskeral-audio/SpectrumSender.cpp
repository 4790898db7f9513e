#include "SpectrumSender.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

SpectrumSender::SpectrumSender(std::string path, int sendTimeoutMs)
    : path_(std::move(path)), sendTimeoutMs_(sendTimeoutMs) {}

SpectrumSender::~SpectrumSender() {
    Disconnect();
}

bool SpectrumSender::Connect(std::string& error) {
    Disconnect();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) {
        error = "socket path too long: " + path_;
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return false;
    }
    timeval timeout{sendTimeoutMs_ / 1000, (sendTimeoutMs_ % 1000) * 1000};
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "the program does not listen at " + path_ + ": " + std::strerror(errno);
        Disconnect();
        return false;
    }
    return true;
}

bool SpectrumSender::Send(std::span<const uint8_t> message) {
    std::size_t sent = 0;
    while (socket_ >= 0 && sent < message.size()) {
        const ssize_t n =
            ::send(socket_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Disconnect();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return socket_ >= 0;
}

bool SpectrumSender::Receive(std::vector<uint8_t>& bytes) {
    uint8_t buffer[512];
    while (socket_ >= 0) {
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        Disconnect();
    }
    return false;
}

void SpectrumSender::Disconnect() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}
