#pragma once
// The companion's end of the program's socket: connects to the path and sends framed records.
// A send that cannot finish within the time-out fails, so a stalled program never blocks us.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SpectrumSender {
public:
    SpectrumSender(std::string path, int sendTimeoutMs);
    ~SpectrumSender();
    SpectrumSender(const SpectrumSender&) = delete;
    SpectrumSender& operator=(const SpectrumSender&) = delete;

    bool Connect(std::string& error);
    bool Connected() const { return socket_ >= 0; }
    // False (and disconnected) when the message could not be sent whole.
    bool Send(std::span<const uint8_t> message);
    // Whatever the program has sent meanwhile, without waiting; false once the connection has
    // ended (it is then closed).
    bool Receive(std::vector<uint8_t>& bytes);
    void Disconnect();

private:
    std::string path_;
    int sendTimeoutMs_;
    int socket_ = -1;
};
