#pragma once
// The 64-byte command packet every product family speaks on its command interface: the one place
// requests are built and their checksum computed, and the hex layout packets are traced in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace CommandPacket {

constexpr size_t kSize = 64;
constexpr uint8_t kReportId = 0x04;
constexpr size_t kChecksumLow = 1;
constexpr size_t kChecksumHigh = 2;
constexpr size_t kCode = 3;
constexpr size_t kLength = 4;
constexpr size_t kOffsetLow = 5;
constexpr size_t kOffsetHigh = 6;
constexpr size_t kStatus = 7;
constexpr size_t kPayload = 8;
constexpr size_t kMaxPayload = kSize - kPayload;

// Answer status values the product uses to reject a request.
constexpr uint8_t kStatusRejected = 0xFF;
constexpr uint8_t kStatusRefused = 0xFE;
// What the receiver puts in byte 3 instead of the command code while the product is not linked.
constexpr uint8_t kNotLinked = 0xAA;

using Bytes = std::array<uint8_t, kSize>;

// Sum of bytes 3-63, as the product checks it.
uint16_t Checksum(std::span<const uint8_t, kSize> packet);

// Fills bytes 1-2 from the other bytes; call it last.
void Seal(Bytes& packet);

// A request: report id, command code, length or first parameter, offset or 16-bit parameter,
// up to 56 payload bytes (more are cut off), checksum.
Bytes Request(uint8_t code, uint8_t length, uint16_t offset, std::span<const uint8_t> payload = {});

// The two trace lines of a packet (bytes 0-31, then 32-63) in the log's hex layout.
std::array<std::string, 2> TraceLines(std::span<const uint8_t, kSize> packet);

}  // namespace CommandPacket
