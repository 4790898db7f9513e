#include "platform/SpectrumWire.h"

#include <algorithm>
#include <array>

namespace spectrum_wire {
namespace {

constexpr std::array<uint8_t, 4> kMagic{'M', 'S', 'K', 'A'};

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
        out.push_back(static_cast<uint8_t>(value >> (8 * byte)));
    }
}

uint32_t U32At(std::span<const uint8_t> bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

bool LengthFits(uint32_t kind, uint32_t length) {
    if (length % 4 != 0) {
        return false;
    }
    switch (static_cast<Kind>(kind)) {
        case Kind::Spectrum:
            return length > 0;
        case Kind::Levels:
            return length == kLevelValues * 4;
        case Kind::Status:
            return length >= 4 && length <= (1 + kMaxStatusText) * 4;
        case Kind::StyleColour:
            return length == kStyleColourValues * 4;
    }
    return false;
}

}  // namespace

std::vector<uint8_t> EncodeHeader(uint32_t kind, uint32_t payloadBytes) {
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    PutU32(out, kind);
    PutU32(out, payloadBytes);
    return out;
}

std::vector<uint8_t> Encode(Kind kind, std::span<const int32_t> values) {
    std::vector<uint8_t> out =
        EncodeHeader(static_cast<uint32_t>(kind), static_cast<uint32_t>(values.size() * 4));
    out.reserve(kHeaderSize + values.size() * 4);
    for (const int32_t value : values) {
        PutU32(out, static_cast<uint32_t>(value));
    }
    return out;
}

int32_t ValueAt(std::span<const uint8_t> payload, std::size_t index) {
    return static_cast<int32_t>(U32At(payload, index * 4));
}

std::vector<uint8_t> EncodeStatus(CaptureStatus status, std::string_view reason) {
    std::vector<int32_t> values{static_cast<int32_t>(status)};
    for (const char c : reason.substr(0, kMaxStatusText)) {
        values.push_back(static_cast<unsigned char>(c));
    }
    return Encode(Kind::Status, values);
}

StatusMessage DecodeStatus(std::span<const uint8_t> payload) {
    StatusMessage message;
    const std::size_t count = payload.size() / 4;
    if (count == 0) {
        return message;
    }
    message.status = ValueAt(payload, 0) == static_cast<int32_t>(CaptureStatus::Capturing)
                         ? CaptureStatus::Capturing
                         : CaptureStatus::NoSoundServer;
    for (std::size_t i = 1; i < count; ++i) {
        const int32_t value = ValueAt(payload, i);
        message.reason += value >= 0 && value <= 0xFF ? static_cast<char>(value) : '?';
    }
    return message;
}

}  // namespace spectrum_wire

bool SpectrumFrameReader::Feed(std::span<const uint8_t> bytes, const Handler& handler) {
    if (broken_) {
        return false;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    while (TakeMessage(handler)) {
    }
    return !broken_;
}

// Takes one message from the front of the buffer; false when none is complete or the stream
// broke.
bool SpectrumFrameReader::TakeMessage(const Handler& handler) {
    using namespace spectrum_wire;
    const std::span<const uint8_t> data(buffer_);
    const std::size_t magicBytes = std::min(data.size(), kMagic.size());
    if (!std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(magicBytes),
                    kMagic.begin())) {
        broken_ = true;
    } else if (data.size() >= kHeaderSize && U32At(data, 8) > kMaxPayload) {
        broken_ = true;
    }
    if (broken_) {
        buffer_.clear();
        ++refused_;
        return false;
    }
    if (data.size() < kHeaderSize) {
        return false;
    }
    const uint32_t kind = U32At(data, 4);
    const uint32_t length = U32At(data, 8);
    if (data.size() < kHeaderSize + length) {
        return false;
    }
    if (LengthFits(kind, length)) {
        handler({static_cast<Kind>(kind), data.subspan(kHeaderSize, length)});
    } else {
        ++refused_;
    }
    buffer_.erase(buffer_.begin(),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + length));
    return true;
}
