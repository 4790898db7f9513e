#pragma once
// A command interface that answers from a script: each written packet goes to a responder that
// returns the answers to queue (none, one, or several). Records every packet written.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hid/HidBackend.h"
#include "protocol/CommandPacket.h"

class ScriptedHidBackend : public IHidBackend {
public:
    using Packet = CommandPacket::Bytes;
    using Responder = std::function<std::vector<Packet>(const Packet& request)>;

    static constexpr const char* kWiredPath = "script/wired#vid_320f&pid_5055&mi_01&col04";
    static constexpr const char* kReceiverPath = "script/receiver#vid_320f&pid_5088&mi_01&col04";

    // Answers every request with its own code, status 0 and a payload echo of the request.
    static std::vector<Packet> Echo(const Packet& request) { return {request}; }

    void SetResponder(Responder r) {
        std::lock_guard lock(shared->mutex);
        shared->responder = std::move(r);
    }
    void FailWrites(bool fail) {
        std::lock_guard lock(shared->mutex);
        shared->failWrites = fail;
    }
    // Queues an answer nobody asked for, e.g. a late answer of an earlier request.
    void Inject(const Packet& answer) {
        {
            std::lock_guard lock(shared->mutex);
            shared->answers.push_back(answer);
        }
        shared->arrived.notify_all();
    }
    // Makes every waiting and later read or write fail, as an unplugged device does.
    void Unplug() {
        {
            std::lock_guard lock(shared->mutex);
            shared->unplugged = true;
        }
        shared->arrived.notify_all();
    }
    std::vector<Packet> Written() const {
        std::lock_guard lock(shared->mutex);
        return shared->written;
    }
    size_t Pending() const {
        std::lock_guard lock(shared->mutex);
        return shared->answers.size();
    }
    int Reads() const {
        std::lock_guard lock(shared->mutex);
        return shared->reads;
    }

    bool EnumerateInterfaces(std::vector<HidInterfaceInfo>& interfaces) override {
        for (const char* path : {kWiredPath, kReceiverPath}) {
            HidInterfaceInfo info;
            info.path = path;
            info.usagePage = 0xFF1C;
            info.usage = 0x92;
            interfaces.push_back(info);
        }
        return true;
    }
    bool Owns(const std::string& path) const override { return path.rfind("script/", 0) == 0; }
    std::unique_ptr<IHidConnection> Open(const std::string& path, const HidOpenFlags&) override {
        if (!Owns(path)) {
            return nullptr;
        }
        return std::make_unique<Connection>(shared);
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable arrived;
        Responder responder = Echo;
        std::deque<Packet> answers;
        std::vector<Packet> written;
        bool failWrites = false;
        bool unplugged = false;
        int reads = 0;
    };

    class Connection : public IHidConnection {
    public:
        explicit Connection(std::shared_ptr<Shared> s) : shared(std::move(s)) {
            collection.usagePage = 0xFF1C;
            collection.usage = 0x92;
            collection.reportIds = {CommandPacket::kReportId};
            collection.inputReportByteLength = 64;
            collection.outputReportByteLength = 64;
        }
        int Read(uint8_t* buffer, size_t length, size_t& got, int timeoutMs) override {
            got = 0;
            std::unique_lock lock(shared->mutex);
            ++shared->reads;
            const bool ready = shared->arrived.wait_for(
                lock, std::chrono::milliseconds(timeoutMs),
                [this] { return aborted || shared->unplugged || !shared->answers.empty(); });
            if (!ready || aborted || shared->unplugged) {
                return 0;
            }
            const Packet answer = shared->answers.front();
            shared->answers.pop_front();
            got = std::min(length, answer.size());
            std::copy_n(answer.begin(), got, buffer);
            return 1;
        }
        int Write(const uint8_t* buffer, size_t length, size_t& written, int) override {
            written = 0;
            Packet request{};
            std::copy_n(buffer, std::min(length, request.size()), request.begin());
            Responder responder;
            {
                std::lock_guard lock(shared->mutex);
                if (shared->failWrites || shared->unplugged || aborted) {
                    return 0;
                }
                shared->written.push_back(request);
                responder = shared->responder;
            }
            // Outside the lock: a responder may block to keep an exchange in flight.
            const std::vector<Packet> answers = responder(request);
            {
                std::lock_guard lock(shared->mutex);
                shared->answers.insert(shared->answers.end(), answers.begin(), answers.end());
            }
            shared->arrived.notify_all();
            written = length;
            return 1;
        }
        void Abort() override {
            {
                std::lock_guard lock(shared->mutex);
                aborted = true;
            }
            shared->arrived.notify_all();
        }

    private:
        std::shared_ptr<Shared> shared;
        bool aborted = false;  // guarded by shared->mutex
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};
