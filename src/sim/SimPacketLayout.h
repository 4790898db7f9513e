#pragma once
// Where the fields of a 64-byte command packet sit, as the simulated products read and answer
// them: report id, checksum (low, high) of bytes 3-63, command, length, offset (low, high), status,
// payload. Written apart from the program's own packet code, so the simulation checks it instead
// of sharing its mistakes.

#include <cstddef>
#include <cstdint>

namespace SimPacketLayout {

constexpr uint8_t kReportId = 0x04;
constexpr size_t kCode = 3;
constexpr size_t kLength = 4;
constexpr size_t kOffsetLow = 5;
constexpr size_t kOffsetHigh = 6;
constexpr size_t kStatus = 7;
constexpr size_t kPayload = 8;
// The receiver's link query; also what it answers in place of the command while unlinked.
constexpr uint8_t kLinkQuery = 0xAA;

}  // namespace SimPacketLayout
