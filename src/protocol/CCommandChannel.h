#pragma once
// The wire protocol of one product: its cable and receiver command interfaces, the flag that picks
// the path, and the command operations that turn device data into 64-byte packets, exchange them
// and check each answer. Every operation returns a result code (CommandResult).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "hid/CHidDevice.h"
#include "protocol/CommandPacket.h"

// Result codes of the command operations; callers test for exactly kSuccess.
enum CommandResult : int {
    kCommandSuccess = 1,
    kCommandNoAnswer = 0,  // channel not open, or no matching answer within the timeout
    kCommandWriteFailed = -1,
    kCommandNotLinked = -101,
    kCommandRejected = -102,  // answer status 0xFF
    kCommandRefused = -103,   // answer status 0xFE
    kCommandBadPage = -201,
};

// The meaning of a result code in a few words, for messages.
const char* CommandResultText(int result);

// Command codes on the wire.
enum CommandCode : uint8_t {
    kCmdBeginTransfer = 0x01,
    kCmdEndTransfer = 0x02,
    kCmdReadDeviceInfo = 0x03,
    kCmdReadConfig = 0x05,
    kCmdWriteConfig = 0x06,
    kCmdReadKeyTable = 0x07,
    kCmdWriteKeyTable = 0x09,
    kCmdReadPagedBlock = 0x0A,
    kCmdWritePagedBlock = 0x0B,
    kCmdStreamLighting = 0x12,
    kCmdWriteMacroData = 0x15,
    kCmdWriteBlock56 = 0x17,
    kCmdReadShort = 0x1A,
    kCmdReadKeyAttributes = 0x1B,
    kCmdEnterHostLighting = 0x1C,
    kCmdWriteKeyTableSecond = 0x27,
    kCmdQueryLink = 0xAA,
};

// Path selection values of SetLinkType.
enum CommandLinkType : int { kLinkWired = 1, kLinkReceiver = 2 };

class CCommandChannel {
public:
    static constexpr size_t kDeviceInfoSize = 34;
    static constexpr uint16_t kMaxKeyTableSize = 512;
    static constexpr uint8_t kWiredChunkSize = 56;
    static constexpr uint8_t kReceiverChunkSize = 24;
    static constexpr int kWiredTimeoutMs = 1000;
    static constexpr int kReceiverTimeoutMs = 5000;
    static constexpr int kQuietReceiverTimeoutMs = 500;

    // Both interfaces come from the process-wide backends (hidraw and simulated products).
    CCommandChannel();
    // Both interfaces come from `backend` (tests).
    explicit CCommandChannel(IHidBackend& backend);
    CCommandChannel(const CCommandChannel&) = delete;
    CCommandChannel& operator=(const CCommandChannel&) = delete;

    // Discovery: closes and reopens the interface of the link type on `path` while holding
    // `transferLock`, sets `open` from the outcome and selects the path. True when it opened.
    bool OpenPath(const std::string& path, int linkType);
    // Discovery: closes the interface of the link type and clears `open` when it carried traffic.
    void ClosePath(int linkType);

    // Held by discovery around any other change of an interface.
    std::mutex& TransferLock() { return transferLock; }
    CHidDevice& Wired() { return wired; }
    CHidDevice& Receiver() { return receiver; }
    void SetOpen(bool isOpen) { open.store(isOpen ? 1 : 0); }
    bool IsOpen() const { return open.load() != 0; }
    bool IsWireless() const { return wireless.load() != 0; }
    uint8_t ChunkSize() const { return chunkSize.load(); }
    uint16_t KeyTableSize() const { return keyTableSize.load(); }
    bool IsBusy() const;
    bool SyncFlag() const { return syncFlag.load() != 0; }
    void SetSyncFlag(bool on) { syncFlag.store(on ? 1 : 0); }

    // 2 selects the receiver with 24-byte chunks; anything else the cable with 56-byte chunks.
    void SetLinkType(int linkType);
    // 0 and no change when the size is above 512 bytes; 1 otherwise.
    int SetKeyTableSize(int size);

    int BeginTransfer();
    int EndTransfer(int ignored = 0);
    int ReadDeviceInfo(std::span<uint8_t, kDeviceInfoSize> info);
    int ReadConfig(std::span<uint8_t> out, uint16_t baseOffset);
    int WriteConfig(std::span<const uint8_t> data, uint16_t baseOffset);
    // The key-table operations move `keyTableSize` bytes (attributes: one per key, a third).
    int ReadKeyTable(std::span<uint8_t, kMaxKeyTableSize> out);
    int WriteKeyTable(std::span<const uint8_t, kMaxKeyTableSize> data, int page);
    int WriteKeyTableSecond(std::span<const uint8_t, kMaxKeyTableSize> data, int page);
    int ReadKeyAttributes(std::span<uint8_t, kMaxKeyTableSize> out);
    int ReadPagedBlock(std::span<uint8_t> out, int page, int pageSize);
    int WritePagedBlock(std::span<const uint8_t> data, int page, int pageSize);
    int StreamLighting(std::span<const uint8_t> data);
    int WriteMacroData(std::span<const uint8_t> data);
    // Takes no lock of its own: the caller serialises it.
    int WriteBlock56(std::span<const uint8_t> data);
    // One packet of at most 56 bytes at `address`; a longer `out` is refused with 0.
    int ReadShort(std::span<uint8_t> out, uint16_t address);
    int EnterHostLighting();
    // True on the cable; through the receiver, true when the receiver reports the product linked.
    bool QueryLink();

    // One packet with any command code: bytes 4 onward of the request come from `parameters`.
    // The answer lands in `answer`; the result is judged like every single-packet command.
    int SendCommand(uint8_t code, std::span<const uint8_t> parameters,
                    CommandPacket::Bytes& answer);

    // Sends one packet (a shorter request is zero-filled, a longer one cut at 64 bytes) and reads
    // its answer, at most twice: one answer to another command is skipped. Traced when the debug
    // log is on.
    int SendAndReceive(std::span<const uint8_t> request, std::span<uint8_t> answer,
                       size_t& bytesRead);

private:
    enum class LockKind { Command, Lighting, None };
    // One multi-packet operation: which command, which lock, how the data is cut.
    struct Transfer {
        uint8_t code;
        LockKind lock;
        uint8_t chunk;               // payload bytes per packet
        int64_t base = 0;            // device offset of the first chunk
        bool dropWhileBusy = false;  // live lighting: quiet, and a chunk is dropped while busy
    };

    // The same exchange without the trace, with the lighting timeout through the receiver; the
    // caller has claimed `busy`.
    int SendAndReceiveQuiet(std::span<const uint8_t> request, std::span<uint8_t> answer,
                            size_t& bytesRead);
    int Exchange(std::span<const uint8_t> request, std::span<uint8_t> answer, size_t& bytesRead,
                 bool quiet);
    int Read(const Transfer& transfer, std::span<uint8_t> out);
    int Write(const Transfer& transfer, std::span<const uint8_t> data);
    int Chunked(const Transfer& transfer, std::span<const uint8_t> data, std::span<uint8_t> out,
                size_t length);
    int SendChunk(const Transfer& transfer, const CommandPacket::Bytes& request,
                  CommandPacket::Bytes& answer);
    int Single(uint8_t code, uint8_t length, uint16_t offset, CommandPacket::Bytes& answer);
    int WriteKeyTableWith(uint8_t code, std::span<const uint8_t, kMaxKeyTableSize> data, int page);
    std::mutex& LockFor(LockKind kind) {
        return kind == LockKind::Lighting ? lightingLock : commandLock;
    }

    // `busy` admits one exchange at a time: a command waits for the one in flight, a live
    // lighting chunk is dropped instead, also while a command waits, so a stream cannot starve
    // the commands. No exchange ever reads another one's answer.
    void ClaimBusy();
    bool TryClaimBusy();
    void ReleaseBusy();

    std::atomic<uint16_t> keyTableSize{kMaxKeyTableSize};
    mutable std::mutex busyMutex;
    std::condition_variable busyReleased;
    bool busy = false;  // guarded by busyMutex
    int waiting = 0;    // exchanges waiting for busy to clear; guarded by busyMutex
    std::atomic<int> open{0};
    std::atomic<int> syncFlag{0};
    CHidDevice wired;
    CHidDevice receiver;
    std::mutex transferLock;
    std::mutex commandLock;
    std::mutex lightingLock;
    std::atomic<int> wireless{0};
    std::atomic<uint8_t> chunkSize{kReceiverChunkSize};
};
