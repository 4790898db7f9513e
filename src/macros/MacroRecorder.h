#pragma once
// Turns the keyboard and mouse events of a recording into event rows of the macro being
// edited: appended, inserted before or after the selected row, or replacing the selected row's
// key. Each row's delay is the pause after it, so a new row writes the time since the previous
// event into the row before it. Held keys and buttons are remembered, so auto-repeat adds
// nothing; the list stops growing at the event limit.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "macros/HookEvent.h"

// Capture modes, with the placement of new rows.
enum class RecordPlacement { Append = 4, Before = 8, After = 16, Replace = 32 };
// Delays of new rows: measured, the fixed delay, or none.
enum class RecordTimeMode { Measured = 1, Fixed = 2, Zero = 3 };

struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // exclusive
    int32_t bottom = 0;
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

class MacroRecorder {
public:
    static constexpr int kScrollTimerId = 4101;
    static constexpr int kScrollTimerMs = 50;
    static constexpr uint32_t kDefaultFixedDelay = 50;

    using Clock = std::function<uint32_t()>;
    // Asked to start timer kScrollTimerId; when it fires the view scrolls to the selected row.
    using TimerStarter = std::function<void(int timerId, int milliseconds)>;

    explicit MacroRecorder(Clock clock = MacroTickMs);

    void SetEvents(std::vector<Json::Value> events);
    const std::vector<Json::Value>& Events() const { return events_; }
    std::vector<Json::Value> TakeEvents() { return std::move(events_); }
    // -1: nothing selected.
    int Selected() const { return selected_; }
    void Select(int row);
    void SetTimerStarter(TimerStarter starter) { startTimer_ = std::move(starter); }
    // Presses of the left button inside the Stop button leave no trace in the recording.
    void SetStopButton(std::optional<ScreenRect> rect) { stopButton_ = rect; }

    // Clamped to 65535.
    void SetFixedDelay(uint32_t milliseconds);
    uint32_t FixedDelay() const { return fixedDelay_; }

    void StartRecording(RecordTimeMode mode, RecordPlacement placement);
    void StopRecording() { recording_ = false; }
    bool IsRecording() const { return recording_; }
    RecordPlacement Placement() const { return placement_; }

    // One captured event; true when the rows changed. Moves and wheel turns are not recorded.
    bool OnHookEvent(const HookEvent& event);

private:
    struct Found {
        int type = 0;
        int button = 0;
        bool down = false;
    };
    std::optional<Found> FindKey(const HookEvent& event);
    std::optional<Found> FindMouseButton(const HookEvent& event);
    bool AddRow(const Found& found, uint32_t timeMs);
    bool ReplaceSelected(const Found& found);
    uint32_t DelayNow(uint32_t timeMs);
    void SetDelay(size_t row, uint32_t delay);

    Clock clock_;
    TimerStarter startTimer_;
    std::vector<Json::Value> events_;
    int selected_ = -1;
    RecordTimeMode mode_ = RecordTimeMode::Measured;
    RecordPlacement placement_ = RecordPlacement::Append;
    bool recording_ = false;
    uint32_t fixedDelay_ = kDefaultFixedDelay;
    uint32_t lastTick_ = 0;
    bool rowRecorded_ = false;
    std::optional<ScreenRect> stopButton_;
    // Every key and button held down: a second "down" while held is the auto-repeat.
    std::set<std::pair<uint8_t, bool>> heldKeys_;
    std::set<int> heldButtons_;
};
