#pragma once
// Messages from the audio companion to the program over a per-user local socket.
//
// Each message is a 12-byte header and a payload: the magic "MSKA", the kind and the payload
// length in bytes (both 32-bit little-endian), then the payload, a run of 32-bit little-endian
// signed values. Kinds: 1 a spectrum record (at most 4280 bytes; the program uses the first
// 500 values), 2 six colour levels, 3 the companion's capture status (one value, 0 capturing
// or 1 no sound server, then the reason as one value per byte of UTF-8 text, at most 256).
// The program sends the companion kind 4, the chosen music style's red, green and blue levels
// (0-9) followed by seven zeros; the companion answers with kind 2 levels coloured by them.
//
// The reader refuses, and skips, a message of an unknown kind, of a length that is no whole
// number of values, or of the wrong length for its kind: the stream stays in step, so the
// connection is kept. A wrong magic or a length above the limit means the stream cannot be
// trusted to be in step any more: the reader breaks and the connection must be dropped. Bytes
// of an unfinished message when the connection ends are a truncated message (`Pending`).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spectrum_wire {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kMaxPayload = 4280;
constexpr std::size_t kSpectrumValues = 500;
constexpr std::size_t kLevelValues = 6;

constexpr std::size_t kMaxStatusText = 256;

constexpr std::size_t kStyleColourValues = 10;

enum class Kind : uint32_t { Spectrum = 1, Levels = 2, Status = 3, StyleColour = 4 };
enum class CaptureStatus : int32_t { Capturing = 0, NoSoundServer = 1 };

struct StatusMessage {
    CaptureStatus status = CaptureStatus::Capturing;
    std::string reason;
};

std::vector<uint8_t> Encode(Kind kind, std::span<const int32_t> values);
// A header that announces `payloadBytes` (tests build malformed messages with it).
std::vector<uint8_t> EncodeHeader(uint32_t kind, uint32_t payloadBytes);

int32_t ValueAt(std::span<const uint8_t> payload, std::size_t index);

// A status message; a longer reason is cut to kMaxStatusText bytes.
std::vector<uint8_t> EncodeStatus(CaptureStatus status, std::string_view reason);
// The status a Status payload carries; a value outside a byte becomes '?'.
StatusMessage DecodeStatus(std::span<const uint8_t> payload);

}  // namespace spectrum_wire

class SpectrumFrameReader {
public:
    struct Message {
        spectrum_wire::Kind kind;
        std::span<const uint8_t> payload;
    };
    using Handler = std::function<void(const Message&)>;

    // Takes the next bytes of the stream and hands every complete, valid message to `handler`.
    // False once the stream is broken (then and on every later call).
    bool Feed(std::span<const uint8_t> bytes, const Handler& handler);

    bool Broken() const { return broken_; }
    // Bytes of an unfinished message waiting for the rest.
    std::size_t Pending() const { return buffer_.size(); }
    std::size_t Refused() const { return refused_; }

private:
    bool TakeMessage(const Handler& handler);

    std::vector<uint8_t> buffer_;
    std::size_t refused_ = 0;
    bool broken_ = false;
};
