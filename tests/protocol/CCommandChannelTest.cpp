#include "protocol/CCommandChannel.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedHidBackend.h"
#include "platform/DebugLog.h"

namespace {

using Packet = CommandPacket::Bytes;

uint16_t OffsetOf(const Packet& p) {
    return static_cast<uint16_t>(p[5] | (p[6] << 8));
}

// An answer to `request` whose payload holds, for reads, the device bytes at the request's
// offset: byte value = low byte of (offset + index).
Packet ReadAnswer(const Packet& request) {
    Packet answer = request;
    for (size_t i = 0; i < request[4] && i < CommandPacket::kMaxPayload; ++i) {
        answer[CommandPacket::kPayload + i] = static_cast<uint8_t>(OffsetOf(request) + i);
    }
    return answer;
}

Packet WithCode(uint8_t code) {
    Packet p{};
    p[0] = CommandPacket::kReportId;
    p[3] = code;
    return p;
}

class ChannelTest : public ::testing::Test {
protected:
    void Open(int linkType) {
        const char* path = linkType == kLinkReceiver ? ScriptedHidBackend::kReceiverPath
                                                     : ScriptedHidBackend::kWiredPath;
        ASSERT_TRUE(channel.OpenPath(path, linkType));
    }
    void TearDown() override {
        DebugLog::SetSink({});
        DebugLog::SetEnabled(false);
    }

    ScriptedHidBackend backend;
    CCommandChannel channel{backend};
};

TEST(CommandPacketTest, ChecksumOfBeginTransferMatchesTheWireExample) {
    const Packet p = CommandPacket::Request(kCmdBeginTransfer, 0, 0);
    const std::array<uint8_t, 8> start = {0x04, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), p.begin()));
    EXPECT_TRUE(std::all_of(p.begin() + 8, p.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CommandPacketTest, ChecksumCarriesIntoTheHighByteAndCoversBytesThreeOnward) {
    std::vector<uint8_t> payload(60, 0xFF);  // longer than a packet holds: cut at 56
    const Packet p = CommandPacket::Request(0x06, 56, 0x0102, payload);
    const unsigned sum = 0x06 + 56 + 0x02 + 0x01 + 56 * 0xFF;
    EXPECT_EQ(p[1], sum & 0xFF);
    EXPECT_EQ(p[2], (sum >> 8) & 0xFF);
    EXPECT_EQ(p[5], 0x02);
    EXPECT_EQ(p[6], 0x01);
    EXPECT_EQ(p[63], 0xFF);
}

TEST(CommandPacketTest, TraceLinesUseTheFixedGrouping) {
    Packet p{};
    std::iota(p.begin(), p.end(), uint8_t{0});
    const auto lines = CommandPacket::TraceLines(p);
    EXPECT_EQ(lines[0],
              "00 01 02 03   04 05 06 07   08 09 0a 0b   0c 0d 0e 0f  10 11 12 13  14 15 16 17  "
              "18 19 1a 1b  1c 1d 1e 1f");
    EXPECT_EQ(lines[1],
              "20 21 22 23   24 25 26 27   28 29 2a 2b   2c 2d 2e 2f  30 31 32 33  34 35 36 37  "
              "38 39 3a 3b  3c 3d 3e 3f");
}

TEST_F(ChannelTest, StartsOnTheReceiverChunkSizeWithTheFullKeyTable) {
    EXPECT_EQ(channel.ChunkSize(), 24);
    EXPECT_EQ(channel.KeyTableSize(), 512);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(channel.IsWireless());
    EXPECT_FALSE(channel.SyncFlag());
}

TEST_F(ChannelTest, LinkTypeSelectsPathAndChunkSize) {
    channel.SetLinkType(kLinkReceiver);
    EXPECT_TRUE(channel.IsWireless());
    EXPECT_EQ(channel.ChunkSize(), 24);
    channel.SetLinkType(kLinkWired);
    EXPECT_FALSE(channel.IsWireless());
    EXPECT_EQ(channel.ChunkSize(), 56);
    channel.SetLinkType(7);
    EXPECT_FALSE(channel.IsWireless());
}

TEST_F(ChannelTest, KeyTableSizeAbove512IsRefusedAndLeftUnchanged) {
    EXPECT_EQ(channel.SetKeyTableSize(330), 1);
    EXPECT_EQ(channel.SetKeyTableSize(513), 0);
    EXPECT_EQ(channel.KeyTableSize(), 330);
    EXPECT_EQ(channel.SetKeyTableSize(512), 1);
    EXPECT_EQ(channel.KeyTableSize(), 512);
}

struct ChunkCase {
    int linkType;
    std::vector<std::pair<int, int>> lengthAndOffset;
};

TEST_F(ChannelTest, DeviceInfoIsReadInChunksOfThePath) {
    const ChunkCase cases[] = {{kLinkWired, {{34, 0}}}, {kLinkReceiver, {{24, 0}, {10, 24}}}};
    for (const auto& c : cases) {
        ScriptedHidBackend local;
        CCommandChannel ch(local);
        ASSERT_TRUE(ch.OpenPath(c.linkType == kLinkReceiver ? ScriptedHidBackend::kReceiverPath
                                                            : ScriptedHidBackend::kWiredPath,
                                c.linkType));
        local.SetResponder([](const Packet& r) { return std::vector{ReadAnswer(r)}; });
        std::array<uint8_t, 34> info{};
        ASSERT_EQ(ch.ReadDeviceInfo(info), 1);
        const auto written = local.Written();
        ASSERT_EQ(written.size(), c.lengthAndOffset.size());
        for (size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i][3], kCmdReadDeviceInfo);
            EXPECT_EQ(written[i][4], c.lengthAndOffset[i].first);
            EXPECT_EQ(OffsetOf(written[i]), c.lengthAndOffset[i].second);
        }
        for (size_t i = 0; i < info.size(); ++i) {
            EXPECT_EQ(info[i], i) << "byte " << i;
        }
    }
}

TEST_F(ChannelTest, KeyTableUploadTakesTenPacketsWiredAndTwentyTwoThroughTheReceiver) {
    std::array<uint8_t, 512> table{};
    std::iota(table.begin(), table.end(), uint8_t{0});
    for (auto [linkType, packets] : {std::pair{kLinkWired, 10}, std::pair{kLinkReceiver, 22}}) {
        ScriptedHidBackend local;
        CCommandChannel ch(local);
        ASSERT_TRUE(ch.OpenPath(linkType == kLinkReceiver ? ScriptedHidBackend::kReceiverPath
                                                          : ScriptedHidBackend::kWiredPath,
                                linkType));
        ASSERT_EQ(ch.WriteKeyTable(table, 0), 1);
        const auto written = local.Written();
        ASSERT_EQ(written.size(), static_cast<size_t>(packets));
        size_t position = 0;
        for (const auto& p : written) {
            EXPECT_EQ(p[3], kCmdWriteKeyTable);
            EXPECT_EQ(OffsetOf(p), position);
            for (size_t i = 0; i < p[4]; ++i) {
                ASSERT_EQ(p[8 + i], table[position + i]);
            }
            EXPECT_EQ(CommandPacket::Checksum(p), p[1] | (p[2] << 8));
            position += p[4];
        }
        EXPECT_EQ(position, 512u);
    }
}

TEST_F(ChannelTest, OperationsPutBaseOffsetsAndCodesOnTheWire) {
    Open(kLinkWired);
    channel.SetKeyTableSize(330);
    std::array<uint8_t, 512> table{};
    std::vector<uint8_t> page(100, 0x11);
    std::vector<uint8_t> record(34, 0x22);
    std::vector<uint8_t> block(60, 0x33);
    std::vector<uint8_t> config(34);
    struct Case {
        const char* name;
        std::function<int()> run;
        uint8_t code;
        std::vector<std::pair<int, int>> lengthAndOffset;
    };
    const Case cases[] = {
        {"ReadConfig", [&] { return channel.ReadConfig(config, 66); }, kCmdReadConfig, {{34, 66}}},
        {"WriteConfig",
         [&] { return channel.WriteConfig(record, 33); },
         kCmdWriteConfig,
         {{34, 33}}},
        {"ReadKeyTable",
         [&] { return channel.ReadKeyTable(table); },
         kCmdReadKeyTable,
         {{56, 0}, {56, 56}, {56, 112}, {56, 168}, {56, 224}, {50, 280}}},
        {"WriteKeyTableSecond",
         [&] { return channel.WriteKeyTableSecond(table, 0); },
         kCmdWriteKeyTableSecond,
         {{56, 0}, {56, 56}, {56, 112}, {56, 168}, {56, 224}, {50, 280}}},
        {"ReadKeyAttributes",
         [&] { return channel.ReadKeyAttributes(table); },
         kCmdReadKeyAttributes,
         {{56, 0}, {54, 56}}},
        {"ReadPagedBlock",
         [&] { return channel.ReadPagedBlock(page, 2, 512); },
         kCmdReadPagedBlock,
         {{56, 1024}, {44, 1080}}},
        {"WritePagedBlock",
         [&] { return channel.WritePagedBlock(page, 1, 512); },
         kCmdWritePagedBlock,
         {{56, 512}, {44, 568}}},
        {"StreamLighting",
         [&] { return channel.StreamLighting(page); },
         kCmdStreamLighting,
         {{56, 0}, {44, 56}}},
        {"WriteMacroData",
         [&] { return channel.WriteMacroData(block); },
         kCmdWriteMacroData,
         {{56, 0}, {4, 56}}},
        {"ReadShort",
         [&] { return channel.ReadShort(std::span(config).first(6), 0x10); },
         kCmdReadShort,
         {{6, 0x10}}},
        {"BeginTransfer", [&] { return channel.BeginTransfer(); }, kCmdBeginTransfer, {{0, 0}}},
        {"EndTransfer", [&] { return channel.EndTransfer(); }, kCmdEndTransfer, {{0, 0}}},
        {"EnterHostLighting",
         [&] { return channel.EnterHostLighting(); },
         kCmdEnterHostLighting,
         {{0, 0}}},
    };
    for (const auto& c : cases) {
        const size_t before = backend.Written().size();
        EXPECT_EQ(c.run(), 1) << c.name;
        const auto written = backend.Written();
        ASSERT_EQ(written.size() - before, c.lengthAndOffset.size()) << c.name;
        for (size_t i = 0; i < c.lengthAndOffset.size(); ++i) {
            const Packet& p = written[before + i];
            EXPECT_EQ(p[0], 0x04) << c.name;
            EXPECT_EQ(p[3], c.code) << c.name;
            EXPECT_EQ(p[4], c.lengthAndOffset[i].first) << c.name << " packet " << i;
            EXPECT_EQ(OffsetOf(p), c.lengthAndOffset[i].second) << c.name << " packet " << i;
            EXPECT_EQ(p[7], 0) << c.name;
        }
    }
}

TEST_F(ChannelTest, Block56UsesFullChunksThroughTheReceiverToo) {
    Open(kLinkReceiver);
    std::vector<uint8_t> data(100, 0x5A);
    ASSERT_EQ(channel.WriteBlock56(data), 1);
    const auto written = backend.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0][4], 56);
    EXPECT_EQ(written[1][4], 44);
    EXPECT_EQ(OffsetOf(written[1]), 56);
}

TEST_F(ChannelTest, ReadsAssembleThePayloadAtEachChunkPosition) {
    Open(kLinkReceiver);
    backend.SetResponder([](const Packet& r) { return std::vector{ReadAnswer(r)}; });
    std::vector<uint8_t> out(100);
    ASSERT_EQ(channel.ReadConfig(out, 7), 1);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], static_cast<uint8_t>(7 + i)) << i;
    }
}

TEST_F(ChannelTest, KeyTableWriteWithAPageOtherThanZeroSendsNothing) {
    Open(kLinkWired);
    std::array<uint8_t, 512> table{};
    EXPECT_EQ(channel.WriteKeyTable(table, 1), kCommandBadPage);
    EXPECT_EQ(channel.WriteKeyTableSecond(table, -1), kCommandBadPage);
    EXPECT_TRUE(backend.Written().empty());
}

TEST_F(ChannelTest, ClosedChannelSendsNothingAndEveryOperationGivesZero) {
    std::array<uint8_t, 34> info{};
    std::array<uint8_t, 512> table{};
    std::vector<uint8_t> data(40);
    Packet answer{};
    const std::vector<std::function<int()>> operations = {
        [&] { return channel.BeginTransfer(); },
        [&] { return channel.EndTransfer(); },
        [&] { return channel.ReadDeviceInfo(info); },
        [&] { return channel.ReadConfig(data, 0); },
        [&] { return channel.WriteConfig(data, 0); },
        [&] { return channel.ReadKeyTable(table); },
        [&] { return channel.WriteKeyTable(table, 0); },
        [&] { return channel.ReadKeyAttributes(table); },
        [&] { return channel.ReadPagedBlock(data, 0, 512); },
        [&] { return channel.WritePagedBlock(data, 0, 512); },
        [&] { return channel.StreamLighting(data); },
        [&] { return channel.WriteMacroData(data); },
        [&] { return channel.WriteBlock56(data); },
        [&] { return channel.ReadShort(std::span(data).first(6), 0); },
        [&] { return channel.EnterHostLighting(); },
        [&] { return channel.SendCommand(0x01, {}, answer); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        EXPECT_EQ(operations[i](), kCommandNoAnswer) << "operation " << i;
    }
    channel.SetLinkType(kLinkReceiver);
    EXPECT_FALSE(channel.QueryLink());
    EXPECT_TRUE(backend.Written().empty());
}

// Answers that do not belong to the request: one is skipped, a second ends the exchange, and a
// not-linked answer ends it at once through the receiver only.
TEST_F(ChannelTest, AnswersAreMatchedToTheirRequest) {
    struct Case {
        const char* what;
        int link;
        std::vector<uint8_t> strayCodes;  // answers ahead of the real one
        bool strayQueuedEarlier;          // already waiting before the request was sent
        int result;
        int reads;
        size_t unread;
    };
    const Case cases[] = {
        {"one stray answer", kLinkWired, {0x12}, false, kCommandSuccess, 2, 0},
        {"late answer of an earlier request",
         kLinkWired,
         {kCmdWriteConfig},
         true,
         kCommandSuccess,
         2,
         0},
        {"two stray answers", kLinkWired, {0x12, 0x0B}, false, kCommandNoAnswer, 2, 1},
        {"not linked through the receiver", kLinkReceiver, {0xAA}, false, kCommandNotLinked, 1, 1},
        {"not linked on the cable", kLinkWired, {0xAA}, false, kCommandSuccess, 2, 0},
    };
    for (const Case& c : cases) {
        ScriptedHidBackend local;
        CCommandChannel ch(local);
        ASSERT_TRUE(ch.OpenPath(c.link == kLinkReceiver ? ScriptedHidBackend::kReceiverPath
                                                        : ScriptedHidBackend::kWiredPath,
                                c.link));
        std::vector<Packet> stray;
        for (const uint8_t code : c.strayCodes) {
            stray.push_back(WithCode(code));
        }
        if (c.strayQueuedEarlier) {
            for (const Packet& answer : stray) {
                local.Inject(answer);
            }
            stray.clear();
        }
        local.SetResponder([stray](const Packet& r) {
            std::vector<Packet> answers = stray;
            answers.push_back(r);
            return answers;
        });
        EXPECT_EQ(ch.BeginTransfer(), c.result) << c.what;
        EXPECT_EQ(local.Reads(), c.reads) << c.what;
        EXPECT_EQ(local.Pending(), c.unread) << c.what;
    }
}

TEST_F(ChannelTest, StatusBytesBecomeErrorsAndStopTheRemainingChunks) {
    for (auto [status, expected] : {std::pair{0xFF, kCommandRejected}, {0xFE, kCommandRefused}}) {
        ScriptedHidBackend local;
        CCommandChannel ch(local);
        ASSERT_TRUE(ch.OpenPath(ScriptedHidBackend::kReceiverPath, kLinkReceiver));
        local.SetResponder([status = status](const Packet& r) {
            Packet a = r;
            a[7] = static_cast<uint8_t>(status);
            return std::vector{a};
        });
        std::vector<uint8_t> data(100);
        EXPECT_EQ(ch.WriteMacroData(data), expected);
        EXPECT_EQ(local.Written().size(), 1u);
    }
}

TEST_F(ChannelTest, FailedWriteGivesMinusOne) {
    Open(kLinkWired);
    backend.FailWrites(true);
    EXPECT_EQ(channel.BeginTransfer(), kCommandWriteFailed);
    EXPECT_EQ(backend.Reads(), 0);
}

TEST_F(ChannelTest, MissingAnswerTimesOutWithZeroAndTheChannelStaysUsable) {
    Open(kLinkWired);
    backend.SetResponder([](const Packet&) { return std::vector<Packet>{}; });
    std::vector<uint8_t> data(100);
    EXPECT_EQ(channel.WriteConfig(data, 0), kCommandNoAnswer);
    EXPECT_EQ(backend.Written().size(), 1u);
    backend.SetResponder(ScriptedHidBackend::Echo);
    EXPECT_EQ(channel.BeginTransfer(), 1);
}

TEST_F(ChannelTest, QueryLinkAsksOnlyTheReceiver) {
    Open(kLinkWired);
    EXPECT_TRUE(channel.QueryLink());
    EXPECT_TRUE(backend.Written().empty());

    Open(kLinkReceiver);
    struct Case {
        uint8_t linkState;
        uint8_t status;
        bool linked;
    };
    for (const Case c : {Case{0xFF, 0, true}, Case{0x00, 0, false}, Case{0xFF, 0xFF, false},
                         Case{0xFF, 0xFE, false}}) {
        backend.SetResponder([c](const Packet& r) {
            Packet a = r;
            a[7] = c.status;
            a[8] = c.linkState;
            return std::vector{a};
        });
        EXPECT_EQ(channel.QueryLink(), c.linked) << int(c.linkState) << ' ' << int(c.status);
        EXPECT_EQ(backend.Written().back()[3], kCmdQueryLink);
    }
}

TEST_F(ChannelTest, ShortReadLongerThanAPacketIsRefused) {
    Open(kLinkWired);
    std::vector<uint8_t> out(57);
    EXPECT_EQ(channel.ReadShort(out, 0), kCommandNoAnswer);
    EXPECT_TRUE(backend.Written().empty());
}

TEST_F(ChannelTest, OffsetsBeyondSixteenBitsAreRefusedInsteadOfWrapping) {
    Open(kLinkWired);
    std::vector<uint8_t> data(512);
    EXPECT_EQ(channel.WritePagedBlock(data, 128, 512), kCommandNoAnswer);
    EXPECT_EQ(channel.ReadPagedBlock(data, -1, 512), kCommandNoAnswer);
    EXPECT_TRUE(backend.Written().empty());
    EXPECT_EQ(channel.WritePagedBlock(data, 127, 512), 1);
}

TEST_F(ChannelTest, SendCommandPlacesParametersFromByteFour) {
    Open(kLinkWired);
    Packet answer{};
    const std::array<uint8_t, 5> params = {6, 0, 0, 0, 0xAB};
    EXPECT_EQ(channel.SendCommand(kCmdReadShort, params, answer), 1);
    const Packet sent = backend.Written().at(0);
    EXPECT_EQ(sent[3], kCmdReadShort);
    EXPECT_EQ(sent[4], 6);
    EXPECT_EQ(sent[8], 0xAB);
    EXPECT_EQ(CommandPacket::Checksum(sent), sent[1] | (sent[2] << 8));
    EXPECT_EQ(answer[3], kCmdReadShort);
}

TEST_F(ChannelTest, CommandsAreTracedAndLiveLightingIsNot) {
    std::vector<std::string> lines;
    DebugLog::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    DebugLog::SetEnabled(true);
    Open(kLinkWired);
    ASSERT_EQ(channel.BeginTransfer(), 1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "命令");
    EXPECT_EQ(lines[1].substr(0, 14), "04 01 00 01   ");
    EXPECT_EQ(lines[3], "返回");
    std::vector<uint8_t> frame(30);
    ASSERT_EQ(channel.StreamLighting(frame), 1);
    EXPECT_EQ(lines.size(), 6u);
}

// Keeps one command exchange in flight until released, so the lighting thread meets `busy` set.
TEST_F(ChannelTest, LightingChunksOfferedWhileBusyAreDropped) {
    std::vector<std::string> lines;
    DebugLog::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    DebugLog::SetEnabled(true);
    Open(kLinkWired);
    std::promise<void> commandWritten;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> first{true};
    backend.SetResponder([&](const Packet& r) {
        if (r[3] == kCmdBeginTransfer && first.exchange(false)) {
            commandWritten.set_value();
            released.wait();
        }
        return std::vector{r};
    });
    auto command = std::async(std::launch::async, [&] { return channel.BeginTransfer(); });
    commandWritten.get_future().wait();
    EXPECT_TRUE(channel.IsBusy());
    std::vector<uint8_t> frame(100);
    EXPECT_EQ(channel.StreamLighting(frame), 1);
    release.set_value();
    EXPECT_EQ(command.get(), 1);
    for (const auto& p : backend.Written()) {
        EXPECT_NE(p[3], kCmdStreamLighting);
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "放弃灯光数据"), 2);
}

TEST_F(ChannelTest, CommandsAndLightingFromTwoThreadsLoseNoAnswer) {
    Open(kLinkReceiver);
    backend.SetResponder([](const Packet& r) { return std::vector{ReadAnswer(r)}; });
    std::atomic<bool> stop{false};
    std::thread lighting([&] {
        std::vector<uint8_t> frame(126 * 3, 0x40);
        while (!stop.load()) {
            channel.StreamLighting(frame);
        }
    });
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> out(30);
        ASSERT_EQ(channel.ReadConfig(out, 3), 1) << "command " << i;
        ASSERT_EQ(out[29], 32);
    }
    stop.store(true);
    lighting.join();
    EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(ChannelTest, UnplugMidOperationFailsPromptly) {
    Open(kLinkReceiver);
    std::promise<void> written;
    std::atomic<bool> first{true};
    backend.SetResponder([&](const Packet&) {
        if (first.exchange(false)) {
            written.set_value();
        }
        return std::vector<Packet>{};
    });
    const auto start = std::chrono::steady_clock::now();
    auto upload = std::async(std::launch::async, [&] {
        std::array<uint8_t, 512> table{};
        return channel.WriteKeyTable(table, 0);
    });
    written.get_future().wait();
    backend.Unplug();
    EXPECT_EQ(upload.get(), kCommandNoAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    channel.ClosePath(kLinkReceiver);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(backend.Written().size(), 1u);
}

TEST_F(ChannelTest, ClosingThePathAbortsAWaitingRead) {
    Open(kLinkReceiver);
    std::promise<void> written;
    backend.SetResponder([&](const Packet&) {
        written.set_value();
        return std::vector<Packet>{};
    });
    auto begin = std::async(std::launch::async, [&] { return channel.BeginTransfer(); });
    written.get_future().wait();
    channel.ClosePath(kLinkReceiver);
    EXPECT_EQ(begin.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_EQ(begin.get(), kCommandNoAnswer);
}

}  // namespace
