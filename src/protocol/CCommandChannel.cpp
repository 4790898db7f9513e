#include "protocol/CCommandChannel.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/DebugLog.h"

namespace {

using CommandPacket::Bytes;

constexpr int64_t kOffsetLimit = 0x10000;  // bytes 5-6 address 64 KiB
constexpr uint16_t kKeyTablePageSize = 512;

void Trace(const char* title, std::span<const uint8_t> bytes) {
    if (!DebugLog::Enabled()) {
        return;
    }
    Bytes packet{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), packet.size()), packet.begin());
    DebugLog::Write(title);
    for (const auto& line : CommandPacket::TraceLines(packet)) {
        DebugLog::Write(line);
    }
}

int StatusResult(const Bytes& answer) {
    switch (answer[CommandPacket::kStatus]) {
        case CommandPacket::kStatusRejected:
            return kCommandRejected;
        case CommandPacket::kStatusRefused:
            return kCommandRefused;
        default:
            return kCommandSuccess;
    }
}

}  // namespace

const char* CommandResultText(int result) {
    switch (result) {
        case kCommandSuccess:
            return "success";
        case kCommandNoAnswer:
            return "channel not open or no answer";
        case kCommandWriteFailed:
            return "write failed or timed out";
        case kCommandNotLinked:
            return "product not linked to the receiver";
        case kCommandRejected:
            return "request rejected by the product (status 0xFF)";
        case kCommandRefused:
            return "request refused by the product (status 0xFE)";
        case kCommandBadPage:
            return "key-table page other than 0";
        default:
            return "unknown result";
    }
}

CCommandChannel::CCommandChannel() = default;

CCommandChannel::CCommandChannel(IHidBackend& backend) : wired(backend), receiver(backend) {}

bool CCommandChannel::OpenPath(const std::string& path, int linkType) {
    std::lock_guard lock(transferLock);
    CHidDevice& device = linkType == kLinkReceiver ? receiver : wired;
    device.Close();
    const bool opened = device.Open(path, true, true, true, false);
    SetOpen(opened);
    // A path that did not open leaves the channel on the link it had.
    if (opened) {
        SetLinkType(linkType);
    }
    return opened;
}

void CCommandChannel::ClosePath(int linkType) {
    const bool receiverPath = linkType == kLinkReceiver;
    if (receiverPath == IsWireless()) {
        SetOpen(false);
    }
    // Not under transferLock: closing aborts a read that waits for an answer while holding it.
    (receiverPath ? receiver : wired).Close();
}

bool CCommandChannel::IsBusy() const {
    std::lock_guard lock(busyMutex);
    return busy;
}

void CCommandChannel::SetLinkType(int linkType) {
    const bool viaReceiver = linkType == kLinkReceiver;
    wireless.store(viaReceiver ? 1 : 0);
    chunkSize.store(viaReceiver ? kReceiverChunkSize : kWiredChunkSize);
}

int CCommandChannel::SetKeyTableSize(int size) {
    if (size > kMaxKeyTableSize || size < 0) {
        return 0;
    }
    keyTableSize.store(static_cast<uint16_t>(size));
    return 1;
}

void CCommandChannel::ClaimBusy() {
    std::unique_lock lock(busyMutex);
    ++waiting;
    busyReleased.wait(lock, [this] { return !busy; });
    --waiting;
    busy = true;
}

bool CCommandChannel::TryClaimBusy() {
    std::lock_guard lock(busyMutex);
    if (busy || waiting > 0) {
        return false;
    }
    busy = true;
    return true;
}

void CCommandChannel::ReleaseBusy() {
    {
        std::lock_guard lock(busyMutex);
        busy = false;
    }
    busyReleased.notify_one();
}

int CCommandChannel::SendAndReceive(std::span<const uint8_t> request, std::span<uint8_t> answer,
                                    size_t& bytesRead) {
    ClaimBusy();
    const int result = Exchange(request, answer, bytesRead, false);
    ReleaseBusy();
    return result;
}

int CCommandChannel::SendAndReceiveQuiet(std::span<const uint8_t> request,
                                         std::span<uint8_t> answer, size_t& bytesRead) {
    return Exchange(request, answer, bytesRead, true);
}

int CCommandChannel::Exchange(std::span<const uint8_t> request, std::span<uint8_t> answer,
                              size_t& bytesRead, bool quiet) {
    bytesRead = 0;
    if (!IsOpen()) {
        return kCommandNoAnswer;
    }
    Bytes packet{};
    std::copy_n(request.begin(), std::min(request.size(), packet.size()), packet.begin());
    if (!quiet) {
        Trace("命令", packet);
    }
    // The path is fixed for the whole exchange even if discovery switches it meanwhile.
    const bool viaReceiver = IsWireless();
    CHidDevice& device = viaReceiver ? receiver : wired;
    const int timeoutMs = !viaReceiver ? kWiredTimeoutMs
                          : quiet      ? kQuietReceiverTimeoutMs
                                       : kReceiverTimeoutMs;

    int written = 0;
    {
        std::lock_guard lock(transferLock);
        size_t count = 0;
        written = device.Write(packet.data(), packet.size(), count, timeoutMs);
    }
    Bytes received{};
    int result = kCommandWriteFailed;
    if (written > 0) {
        std::lock_guard lock(transferLock);
        const size_t answerLength = std::min(answer.size(), received.size());
        for (int attempt = 0; attempt < 2; ++attempt) {
            received.fill(0);
            size_t got = 0;
            result = device.Read(received.data(), answerLength, got, timeoutMs);
            bytesRead = got;
            if (result <= 0) {
                // Nothing arrived within the timeout: a second read would only wait as long again.
                result = kCommandNoAnswer;
                break;
            }
            if (received[CommandPacket::kCode] == packet[CommandPacket::kCode]) {
                break;
            }
            if (viaReceiver && received[CommandPacket::kCode] == CommandPacket::kNotLinked) {
                result = kCommandNotLinked;
                break;
            }
            // Two answers to other requests: this request's answer is not coming. Reporting the
            // read as a success would hand the caller another command's payload.
            result = kCommandNoAnswer;
        }
        std::copy_n(received.begin(), answerLength, answer.begin());
    }
    if (!quiet) {
        Trace("返回", received);
    }
    return result;
}

int CCommandChannel::SendChunk(const Transfer& transfer, const Bytes& request, Bytes& answer) {
    size_t bytesRead = 0;
    if (transfer.dropWhileBusy) {
        std::lock_guard lock(lightingLock);
        if (!TryClaimBusy()) {
            DebugLog::Write("放弃灯光数据");
            answer.fill(0);
            return kCommandSuccess;
        }
        const int result = SendAndReceiveQuiet(request, answer, bytesRead);
        ReleaseBusy();
        return result;
    }
    if (transfer.lock == LockKind::None) {
        return SendAndReceive(request, answer, bytesRead);
    }
    std::lock_guard lock(LockFor(transfer.lock));
    return SendAndReceive(request, answer, bytesRead);
}

int CCommandChannel::Chunked(const Transfer& transfer, std::span<const uint8_t> data,
                             std::span<uint8_t> out, size_t length) {
    if (!IsOpen()) {
        return kCommandNoAnswer;
    }
    // An offset that does not fit bytes 5-6 would wrap and land on other data.
    if (transfer.base < 0 || transfer.base + static_cast<int64_t>(length) > kOffsetLimit) {
        return kCommandNoAnswer;
    }
    for (size_t position = 0; position < length; position += transfer.chunk) {
        const size_t count = std::min<size_t>(transfer.chunk, length - position);
        const auto offset = static_cast<uint16_t>(transfer.base + static_cast<int64_t>(position));
        const auto payload =
            data.empty() ? std::span<const uint8_t>{} : data.subspan(position, count);
        const Bytes request =
            CommandPacket::Request(transfer.code, static_cast<uint8_t>(count), offset, payload);
        Bytes answer{};
        const int result = SendChunk(transfer, request, answer);
        if (result != kCommandSuccess) {
            return result;
        }
        const int status = StatusResult(answer);
        if (status != kCommandSuccess) {
            return status;
        }
        if (!out.empty()) {
            std::copy_n(answer.begin() + CommandPacket::kPayload, count, out.begin() + position);
        }
    }
    return kCommandSuccess;
}

int CCommandChannel::Read(const Transfer& transfer, std::span<uint8_t> out) {
    return Chunked(transfer, {}, out, out.size());
}

int CCommandChannel::Write(const Transfer& transfer, std::span<const uint8_t> data) {
    return Chunked(transfer, data, {}, data.size());
}

int CCommandChannel::Single(uint8_t code, uint8_t length, uint16_t offset, Bytes& answer) {
    if (!IsOpen()) {
        return kCommandNoAnswer;
    }
    const Bytes request = CommandPacket::Request(code, length, offset);
    size_t bytesRead = 0;
    int result = 0;
    {
        std::lock_guard lock(commandLock);
        result = SendAndReceive(request, answer, bytesRead);
    }
    return result == kCommandSuccess ? StatusResult(answer) : result;
}

int CCommandChannel::BeginTransfer() {
    Bytes answer{};
    return Single(kCmdBeginTransfer, 0, 0, answer);
}

int CCommandChannel::EndTransfer(int /*ignored*/) {
    // The product needs a moment after the last data packet before it closes the sequence.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Bytes answer{};
    return Single(kCmdEndTransfer, 0, 0, answer);
}

int CCommandChannel::EnterHostLighting() {
    Bytes answer{};
    return Single(kCmdEnterHostLighting, 0, 0, answer);
}

int CCommandChannel::ReadShort(std::span<uint8_t> out, uint16_t address) {
    if (out.size() > CommandPacket::kMaxPayload) {
        return kCommandNoAnswer;
    }
    Bytes answer{};
    const int result = Single(kCmdReadShort, static_cast<uint8_t>(out.size()), address, answer);
    if (result == kCommandSuccess) {
        std::copy_n(answer.begin() + CommandPacket::kPayload, out.size(), out.begin());
    }
    return result;
}

bool CCommandChannel::QueryLink() {
    if (!IsWireless()) {
        return true;
    }
    Bytes answer{};
    const int result = Single(kCmdQueryLink, 0, 0, answer);
    // Single already turned a 0xFF or 0xFE status into a failure.
    return result == kCommandSuccess && answer[CommandPacket::kPayload] == 0xFF;
}

int CCommandChannel::ReadDeviceInfo(std::span<uint8_t, kDeviceInfoSize> info) {
    return Read({kCmdReadDeviceInfo, LockKind::Command, ChunkSize()}, info);
}

int CCommandChannel::ReadConfig(std::span<uint8_t> out, uint16_t baseOffset) {
    return Read({kCmdReadConfig, LockKind::Command, ChunkSize(), baseOffset}, out);
}

int CCommandChannel::WriteConfig(std::span<const uint8_t> data, uint16_t baseOffset) {
    return Write({kCmdWriteConfig, LockKind::Command, ChunkSize(), baseOffset}, data);
}

int CCommandChannel::ReadKeyTable(std::span<uint8_t, kMaxKeyTableSize> out) {
    return Read({kCmdReadKeyTable, LockKind::Command, ChunkSize()},
                std::span<uint8_t>(out).first(KeyTableSize()));
}

int CCommandChannel::WriteKeyTableWith(uint8_t code,
                                       std::span<const uint8_t, kMaxKeyTableSize> data, int page) {
    if (page != 0) {
        return kCommandBadPage;
    }
    return Write({code, LockKind::Command, ChunkSize(), int64_t{page} * kKeyTablePageSize},
                 std::span<const uint8_t>(data).first(KeyTableSize()));
}

int CCommandChannel::WriteKeyTable(std::span<const uint8_t, kMaxKeyTableSize> data, int page) {
    return WriteKeyTableWith(kCmdWriteKeyTable, data, page);
}

int CCommandChannel::WriteKeyTableSecond(std::span<const uint8_t, kMaxKeyTableSize> data,
                                         int page) {
    return WriteKeyTableWith(kCmdWriteKeyTableSecond, data, page);
}

int CCommandChannel::ReadKeyAttributes(std::span<uint8_t, kMaxKeyTableSize> out) {
    return Read({kCmdReadKeyAttributes, LockKind::Command, ChunkSize()},
                std::span<uint8_t>(out).first(KeyTableSize() / 3));
}

int CCommandChannel::ReadPagedBlock(std::span<uint8_t> out, int page, int pageSize) {
    return Read({kCmdReadPagedBlock, LockKind::Command, ChunkSize(), int64_t{page} * pageSize},
                out);
}

int CCommandChannel::WritePagedBlock(std::span<const uint8_t> data, int page, int pageSize) {
    return Write({kCmdWritePagedBlock, LockKind::Lighting, ChunkSize(), int64_t{page} * pageSize},
                 data);
}

int CCommandChannel::StreamLighting(std::span<const uint8_t> data) {
    return Write({kCmdStreamLighting, LockKind::Lighting, ChunkSize(), 0, true}, data);
}

int CCommandChannel::WriteMacroData(std::span<const uint8_t> data) {
    return Write({kCmdWriteMacroData, LockKind::Command, ChunkSize()}, data);
}

int CCommandChannel::WriteBlock56(std::span<const uint8_t> data) {
    return Write({kCmdWriteBlock56, LockKind::None, kWiredChunkSize}, data);
}

int CCommandChannel::SendCommand(uint8_t code, std::span<const uint8_t> parameters, Bytes& answer) {
    Bytes request{};
    request[0] = CommandPacket::kReportId;
    request[CommandPacket::kCode] = code;
    const size_t count = std::min(parameters.size(), CommandPacket::kSize - CommandPacket::kLength);
    std::copy_n(parameters.begin(), count, request.begin() + CommandPacket::kLength);
    CommandPacket::Seal(request);
    size_t bytesRead = 0;
    int result = 0;
    {
        std::lock_guard lock(commandLock);
        result = SendAndReceive(request, answer, bytesRead);
    }
    return result == kCommandSuccess ? StatusResult(answer) : result;
}
