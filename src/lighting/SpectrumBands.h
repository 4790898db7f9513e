#pragma once
// Turns the companion's spectrum records into band levels for the keyboards (25 bands) and the
// mice (10 bands). Each band follows how much its part of the spectrum changed since the last
// record, smoothed over records; the devices are fed on every third record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class SpectrumBands {
public:
    static constexpr std::size_t kValueCount = 500;
    static constexpr std::size_t kRecordBytes = 4280;
    static constexpr std::size_t kKeyboardBands = 25;
    static constexpr std::size_t kMouseBands = 10;
    static constexpr int kFeedEvery = 3;

    using KeyboardLevels = std::array<int32_t, kKeyboardBands>;
    using MouseLevels = std::array<int32_t, kMouseBands>;
    struct Feed {
        KeyboardLevels keyboard;
        MouseLevels mouse;
    };

    // One record (32-bit little-endian values; a shorter record counts its missing values as
    // 0, longer than the record size is cut). Returns the levels to feed on every third record.
    std::optional<Feed> Process(std::span<const uint8_t> record);

    // Levels as the devices take them: 32-bit little-endian values.
    template <std::size_t N>
    static std::array<uint8_t, N * 4> Bytes(const std::array<int32_t, N>& levels) {
        std::array<uint8_t, N * 4> bytes{};
        for (std::size_t i = 0; i < N; ++i) {
            const auto value = static_cast<uint32_t>(levels[i]);
            for (std::size_t byte = 0; byte < 4; ++byte) {
                bytes[i * 4 + byte] = static_cast<uint8_t>(value >> (8 * byte));
            }
        }
        return bytes;
    }

private:
    template <std::size_t N>
    void UpdateBands(std::array<int32_t, N>& bands, const std::array<int64_t, kValueCount>& change);

    std::array<int32_t, kValueCount> previous_{};
    KeyboardLevels keyboard_{};
    MouseLevels mouse_{};
    int records_ = 0;
};
