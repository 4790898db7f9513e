#include "sim/SimKeyboardFirmware.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

using Packet = SimKeyboardFirmware::Packet;

// Built here from the wire description, not with the host's packet builder.
Packet Request(uint8_t code, uint8_t length, uint16_t offset, std::vector<uint8_t> payload = {}) {
    Packet p{};
    p[0] = 0x04;
    p[3] = code;
    p[4] = length;
    p[5] = static_cast<uint8_t>(offset & 0xFF);
    p[6] = static_cast<uint8_t>(offset >> 8);
    std::copy(payload.begin(), payload.end(), p.begin() + 8);
    unsigned sum = 0;
    for (size_t i = 3; i < p.size(); ++i) {
        sum += p[i];
    }
    p[1] = static_cast<uint8_t>(sum & 0xFF);
    p[2] = static_cast<uint8_t>(sum >> 8);
    return p;
}

TEST(SimKeyboardMemoryTest, FactoryKeysSitInTheirSlotsWithDistinctLights) {
    const SimKeyboardMemory m = SimKeyboardMemory::Factory();
    EXPECT_EQ(m.deviceInfo[5], SimKeyboardMemory::kKeySlots);
    EXPECT_EQ(m.deviceInfo[6] * 128, static_cast<int>(SimKeyboardMemory::kMacroSize));
    const auto& rows = SimKeyboardMemory::KeyPositions();
    EXPECT_EQ((std::array<uint8_t, 3>{0x20, 0x00, 0x29}), rows[0]);
    EXPECT_EQ((std::array<uint8_t, 3>{0x20, 0x00, 0x45}), rows[12]);
    EXPECT_EQ((std::array<uint8_t, 3>{0xA0, 0x24, 0x00}), rows[17]);
    EXPECT_EQ((std::array<uint8_t, 3>{0x20, 0x80, 0x00}), rows[125]);
    EXPECT_EQ((std::array<uint8_t, 3>{0xD0, 0xA2, 0x05}), rows[124]);
    int keyed = 0;
    std::set<std::array<uint8_t, 3>> entries;
    for (int position = 0; position < 170; ++position) {
        const int slot = SimKeyboardMemory::FactorySlotOf(position);
        const auto& row = rows[static_cast<size_t>(position)];
        if (row == std::array<uint8_t, 3>{0x20, 0x00, 0x00}) {
            EXPECT_EQ(slot, -1) << position;
            continue;
        }
        ++keyed;
        EXPECT_TRUE(entries.insert(row).second) << "duplicate factory entry at " << position;
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, SimKeyboardMemory::kKeySlots);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m.keyTable[static_cast<size_t>(slot * 3 + i)], row[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(keyed, 122);
    std::set<uint8_t> lights(m.keyAttributes.begin(),
                             m.keyAttributes.begin() + SimKeyboardMemory::kKeySlots);
    EXPECT_EQ(lights.size(), size_t{SimKeyboardMemory::kKeySlots});
    EXPECT_LT(*lights.rbegin(), 171);
}

TEST(SimKeyboardFirmwareTest, ServesReadsAndWritesOfEveryRegion) {
    SimKeyboardFirmware firmware;
    Packet a = firmware.Handle(Request(0x03, 34, 0), false);
    EXPECT_EQ(a[3], 0x03);
    EXPECT_EQ(a[7], 0x00);
    EXPECT_EQ(a[8 + 5], SimKeyboardMemory::kKeySlots);

    a = firmware.Handle(Request(0x06, 3, 33 + 1, {9, 8, 7}), false);
    EXPECT_EQ(a[7], 0x00);
    EXPECT_TRUE(firmware.Dirty());
    a = firmware.Handle(Request(0x05, 5, 33), false);
    EXPECT_EQ(a[8 + 1], 9);
    EXPECT_EQ(a[8 + 3], 7);
    EXPECT_EQ(a[4], 5);
    EXPECT_EQ(a[5], 33);

    a = firmware.Handle(Request(0x1A, 6, 0), false);
    EXPECT_EQ(a[8], 85);  // battery

    firmware.Handle(Request(0x0B, 3, 512 + 30, {1, 2, 3}), false);
    a = firmware.Handle(Request(0x0A, 3, 512 + 30), false);
    EXPECT_EQ(a[10], 3);

    firmware.Handle(Request(0x1C, 0, 0), false);
    EXPECT_TRUE(firmware.HostLighting());
}

TEST(SimKeyboardFirmwareTest, RejectsBadRequests) {
    struct Case {
        const char* name;
        Packet request;
        bool receiver;
        uint8_t status;
    };
    Packet badSum = Request(0x01, 0, 0);
    badSum[1] ^= 1;
    Packet badId = Request(0x01, 0, 0);
    badId[0] = 0x05;
    const Case cases[] = {
        {"checksum", badSum, false, 0xFF},
        {"report id", badId, false, 0xFF},
        {"unknown command", Request(0x44, 0, 0), false, 0xFF},
        {"block write the keyboard lacks", Request(0x17, 4, 0, {1, 2, 3, 4}), false, 0xFF},
        {"info past its end", Request(0x03, 24, 24), false, 0xFE},
        {"config past its end", Request(0x05, 10, 250), false, 0xFE},
        {"status past its end", Request(0x1A, 7, 0), false, 0xFE},
        {"colour page past the last", Request(0x0B, 4, 2046, {1, 2, 3, 4}), false, 0xFE},
        {"more than a packet holds", Request(0x05, 57, 0), false, 0xFE},
        {"more than a radio frame holds", Request(0x05, 25, 0), true, 0xFE},
    };
    for (const auto& c : cases) {
        SimKeyboardFirmware firmware;
        const Packet a = firmware.Handle(c.request, c.receiver);
        EXPECT_EQ(a[3], c.request[3]) << c.name;
        EXPECT_EQ(a[7], c.status) << c.name;
        EXPECT_FALSE(firmware.Dirty()) << c.name;
    }
    SimKeyboardFirmware firmware;
    EXPECT_EQ(firmware.Handle(Request(0x05, 24, 0), true)[7], 0x00);
    EXPECT_EQ(firmware.Handle(Request(0x05, 56, 0), false)[7], 0x00);
}

class StateFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }
    std::string path = (std::filesystem::temp_directory_path() /
                        ("sim-state-" + std::to_string(::getpid()) + ".bin"))
                           .string();
};

TEST_F(StateFileTest, ImageRoundTripsThroughAFile) {
    SimKeyboardMemory m = SimKeyboardMemory::Factory();
    m.config[0] = 2;
    m.macros[100] = 0x5A;
    m.colourPages[2047] = 0x11;
    ASSERT_TRUE(m.SaveTo(path));
    SimKeyboardMemory restored = SimKeyboardMemory::Factory();
    ASSERT_TRUE(restored.RestoreFrom(path));
    EXPECT_EQ(restored.Image(), m.Image());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(StateFileTest, ForeignOrTruncatedFilesChangeNothing) {
    const std::string factory = SimKeyboardMemory::Factory().Image();
    for (const std::string& content :
         {std::string("not a keyboard"), factory.substr(0, factory.size() - 1), factory + "x",
          std::string(factory.size(), 'M')}) {
        std::ofstream(path, std::ios::binary) << content;
        SimKeyboardMemory m = SimKeyboardMemory::Factory();
        EXPECT_FALSE(m.RestoreFrom(path));
        EXPECT_EQ(m.Image(), factory);
    }
    SimKeyboardMemory m = SimKeyboardMemory::Factory();
    EXPECT_FALSE(m.RestoreFrom(path + ".missing"));
}

}  // namespace
