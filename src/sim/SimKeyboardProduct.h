#pragma once
// The simulated keyboard as a USB product: its firmware reachable on its cable, through its
// 2.4 GHz receiver or both, each plugged into VirtualHidBus and unplugged at run time. Tests and
// the command line drive it: link drops, events made on the keyboard, battery level, and faults
// on a path (answers that never come, come late, or come after a stray answer).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "hid/VirtualHidBus.h"
#include "sim/SimKeyboardFirmware.h"

enum class SimPath { Cable = 0, Receiver = 1 };
// A path's place in per-path arrays.
constexpr size_t PathSlot(SimPath path) {
    return static_cast<size_t>(path);
}

class SimKeyboardProduct {
public:
    // Bus names of the command interface per path; the boot keyboard interface adds "-boot".
    static constexpr const char* kCableName = "keyboard-wired";
    static constexpr const char* kReceiverName = "keyboard-receiver";
    static constexpr std::chrono::milliseconds kReceiverLatency{3};

    // `statePath`: when not empty, memory is restored from that file and saved back to it after
    // every completed write sequence and when the keyboard goes away.
    explicit SimKeyboardProduct(std::string statePath = {});
    ~SimKeyboardProduct();
    SimKeyboardProduct(const SimKeyboardProduct&) = delete;
    SimKeyboardProduct& operator=(const SimKeyboardProduct&) = delete;

    bool Plug(SimPath path);
    void Unplug(SimPath path);
    bool IsPlugged(SimPath path) const;

    // The radio link between keyboard and receiver; linked at start.
    void SetLinked(bool linked);
    bool IsLinked() const;

    // Added to every answer and event on the path (cable 0, receiver a few ms at start).
    void SetLatency(SimPath path, std::chrono::milliseconds latency);
    // The next `count` requests on the path get no answer.
    void DropAnswers(SimPath path, int count);
    // The next `count` answers on the path come `extra` later than usual.
    void DelayAnswers(SimPath path, int count, std::chrono::milliseconds extra);
    // The next `count` answers on the path are preceded by an answer to another command.
    void MismatchFirst(SimPath path, int count);

    // Events the keyboard reports on its consumer-control collection: on the cable when it is
    // plugged, else through the receiver while linked.
    void SendEvent(uint16_t value);
    // Reports `value` once `after` has passed, from the keyboard's own timer thread.
    void ScheduleEvent(uint16_t value, std::chrono::milliseconds after);
    void PressKey(uint8_t code);           // 0x05xx, then 0x06xx
    void SwitchProfile(uint8_t profile);   // stores it, reports 0x0402 and 0x10YX
    void ChangeBrightness(uint8_t level);  // active record byte 2, reports 0x0401
    void ChangeMode(uint8_t mode);         // active record byte 1, reports 0x0401
    void SetBattery(uint8_t percent);

    SimKeyboardMemory Memory() const;
    // Changes the keyboard's memory in place, as a different firmware or a worn keyboard would
    // hold it; not persisted until the next write sequence.
    void EditMemory(const std::function<void(SimKeyboardMemory&)>& edit);
    // Live lighting packets (0x12) the keyboard has answered since it was made.
    uint64_t LivePackets() const;
    bool HostLighting() const;
    // The latest requests that reached the keyboard or the receiver, oldest first.
    std::vector<SimKeyboardFirmware::Packet> Requests() const;
    // Every request that reached the keyboard or the receiver since the keyboard was made.
    uint64_t RequestCount() const;
    static constexpr size_t kRequestsKept = 4096;

private:
    class Port;
    struct Faults {
        int drop = 0;
        int late = 0;
        std::chrono::milliseconds lateBy{0};
        int mismatch = 0;
    };
    struct PathState {
        std::vector<int> handles;  // boot keyboard, control interface
        std::chrono::milliseconds latency{0};
        Faults faults;
    };

    void OnRequest(SimPath path, int handle, std::span<const uint8_t> report);
    void Persist();
    std::optional<int> EventHandle(std::chrono::milliseconds& latency) const;

    const std::string statePath;
    mutable std::mutex mutex;
    SimKeyboardFirmware firmware;
    bool linked = true;
    uint64_t livePackets = 0;
    PathState paths[2];
    std::deque<SimKeyboardFirmware::Packet> requests;
    uint64_t requestCount = 0;
    std::unique_ptr<Port> ports[2];

    struct TimedEvent {
        std::chrono::steady_clock::time_point due;
        uint16_t value;
    };
    void RunTimer(std::stop_token stop);
    std::condition_variable_any timerWake;
    std::vector<TimedEvent> timedEvents;  // guarded by mutex
    std::jthread timer;                   // last: stops before the members it uses go
};
