// Rows the recorder makes from a scripted recording: held keys, auto-repeat, delays per time
// mode, placements, replacement, the Stop button and the event limit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/MacroEvent.h"
#include "macros/MacroRecorder.h"
#include "macros/ScriptedInputSource.h"

namespace {

constexpr uint8_t kScanA = 0x1E;
constexpr uint8_t kScanB = 0x30;
constexpr uint8_t kUsageA = 0x04;
constexpr uint8_t kUsageB = 0x05;

HookEvent Down(uint8_t scan, uint32_t t, bool extended = false) {
    return HookEvent::Key(true, scan, extended, t);
}
HookEvent Up(uint8_t scan, uint32_t t, bool extended = false) {
    return HookEvent::Key(false, scan, extended, t);
}

// "A↓ 100" style summary of the rows: key usage or button, action, delay text.
std::vector<std::string> Rows(const MacroRecorder& recorder) {
    std::vector<std::string> rows;
    for (const Json::Value& event : recorder.Events()) {
        rows.push_back(std::to_string(event["Type"].asInt()) + ":" +
                       std::to_string(event["Button"].asInt()) +
                       (event["Action"].asString() == "down" ? "v" : "^") + " " +
                       (event["Delay"].isString() ? event["Delay"].asString()
                                                  : "int" + event["Delay"].asString()));
    }
    return rows;
}

class MacroRecorderTest : public ::testing::Test {
protected:
    // Records the script (through a source and the queue, as the program does), starting at 0.
    void Record(const std::vector<HookEvent>& script,
                RecordTimeMode mode = RecordTimeMode::Measured,
                RecordPlacement placement = RecordPlacement::Append) {
        now = 0;
        recorder.StartRecording(mode, placement);
        ScriptedInputSource source(script);
        HookEventQueue queue;
        std::string error;
        ASSERT_TRUE(source.Start(queue, error));
        for (const HookEvent& event : queue.WaitAndTake(std::chrono::milliseconds(0))) {
            recorder.OnHookEvent(event);
        }
        source.Stop();
        recorder.StopRecording();
    }

    uint32_t now = 0;
    MacroRecorder recorder{[this] { return now; }};
};

TEST_F(MacroRecorderTest, MeasuredDelaysArePausesAfterEachRow) {
    Record({Down(kScanA, 0), Up(kScanA, 100), Down(kScanB, 400), Up(kScanB, 450)});
    EXPECT_EQ(Rows(recorder),
              (std::vector<std::string>{"10:4v 100", "10:4^ 300", "10:5v 50", "10:5^ 0"}));
    EXPECT_EQ(recorder.Selected(), 3);
}

TEST_F(MacroRecorderTest, AutoRepeatOfEveryHeldKeyIsDropped) {
    // A held while B is pressed: a recorder remembering only the last key would take A's
    // repeats as new presses.
    Record({Down(kScanA, 0), Down(kScanA, 500), Down(kScanB, 600), Down(kScanA, 700),
            Down(kScanB, 800), Up(kScanB, 900), Down(kScanA, 1000), Up(kScanA, 2000),
            Down(kScanA, 2100), Up(kScanA, 2200)});
    EXPECT_EQ(Rows(recorder), (std::vector<std::string>{"10:4v 600", "10:5v 300", "10:5^ 1100",
                                                        "10:4^ 100", "10:4v 100", "10:4^ 0"}));
}

TEST_F(MacroRecorderTest, KeyKindsButtonsAndWhatIsNotRecorded) {
    HookEvent forward = HookEvent::Mouse(kHookExtraDown, 5, 5, 30);
    forward.extraButton = kExtraButtonForward;
    HookEvent back = HookEvent::Mouse(kHookExtraUp, 5, 5, 40);
    back.extraButton = kExtraButtonBack;
    Record({Down(0x2A, 0), Down(0x1D, 10, true), HookEvent::Mouse(kHookMouseMove, 1, 1, 15),
            HookEvent::Mouse(kHookWheel, 1, 1, 16), HookEvent::Mouse(kHookRightDown, 1, 1, 20),
            forward, back, Down(0x00, 50), HookEvent::Mouse(kHookMiddleUp, 0, 0, 60)},
           RecordTimeMode::Zero);
    EXPECT_EQ(Rows(recorder), (std::vector<std::string>{"9:2v 0", "9:16v 0", "1:2v 0", "1:16v 0",
                                                        "1:8^ 0", "1:4^ 0"}));
}

TEST_F(MacroRecorderTest, FixedDelayFillsEveryRowButTheFirstOfAnEmptyList) {
    recorder.SetFixedDelay(100000);
    EXPECT_EQ(recorder.FixedDelay(), 65535u);
    recorder.SetFixedDelay(50);
    Record({Down(kScanA, 0)}, RecordTimeMode::Fixed);
    EXPECT_EQ(Rows(recorder), (std::vector<std::string>{"10:4v int0"}));
    Record({Up(kScanA, 7), Down(kScanB, 900)}, RecordTimeMode::Fixed);
    EXPECT_EQ(Rows(recorder), (std::vector<std::string>{"10:4v 50", "10:4^ 50", "10:5v 50"}));
}

TEST_F(MacroRecorderTest, InsertingBeforeAndAfterTheSelectedRow) {
    recorder.SetEvents(
        {MacroEvent{10, kUsageA, true, 5}.ToJson(), MacroEvent{10, kUsageA, false, 6}.ToJson(),
         MacroEvent{10, kUsageB, true, 7}.ToJson(), MacroEvent{10, kUsageB, false, 8}.ToJson()});
    // Nothing selected: before and after drop the event.
    Record({Up(0x20, 10)}, RecordTimeMode::Measured, RecordPlacement::Before);
    EXPECT_EQ(recorder.Events().size(), 4u);

    recorder.Select(0);
    Record({Down(0x2E, 10)}, RecordTimeMode::Measured, RecordPlacement::Before);
    EXPECT_EQ(Rows(recorder),
              (std::vector<std::string>{"10:6v int0", "10:4v 5", "10:4^ 6", "10:5v 7", "10:5^ 8"}));
    EXPECT_EQ(recorder.Selected(), 1);

    recorder.Select(3);
    Record({Up(0x2E, 250)}, RecordTimeMode::Measured, RecordPlacement::Before);
    EXPECT_EQ(Rows(recorder)[2], "10:4^ 250");
    EXPECT_EQ(Rows(recorder)[3], "10:6^ 0");
    EXPECT_EQ(recorder.Selected(), 4);

    recorder.Select(5);
    Record({Down(0x2E, 30), Up(0x2E, 70)}, RecordTimeMode::Measured, RecordPlacement::After);
    const auto rows = Rows(recorder);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5], "10:5^ 30");
    EXPECT_EQ(rows[6], "10:6v 40");
    EXPECT_EQ(rows[7], "10:6^ 0");
    EXPECT_EQ(recorder.Selected(), 7);
}

TEST_F(MacroRecorderTest, ReplaceChangesOnlyTheSelectedRowsKey) {
    recorder.SetEvents({MacroEvent{10, kUsageA, false, 42}.ToJson()});
    recorder.Select(0);
    Record({HookEvent::Mouse(kHookRightDown, 0, 0, 5), HookEvent::Mouse(kHookRightUp, 0, 0, 9),
            Down(kScanB, 10), Up(kScanB, 20)},
           RecordTimeMode::Zero, RecordPlacement::Replace);
    EXPECT_EQ(Rows(recorder), (std::vector<std::string>{"10:5^ 42"}));
}

TEST_F(MacroRecorderTest, LeftClicksOnTheStopButtonLeaveNoTrace) {
    recorder.SetStopButton(ScreenRect{100, 100, 180, 130});
    Record(
        {HookEvent::Mouse(kHookLeftDown, 120, 110, 0), HookEvent::Mouse(kHookLeftUp, 120, 110, 5),
         HookEvent::Mouse(kHookRightDown, 120, 110, 10),
         HookEvent::Mouse(kHookLeftDown, 180, 110, 20)},
        RecordTimeMode::Zero);
    EXPECT_EQ(Rows(recorder), (std::vector<std::string>{"1:2v 0", "1:1v 0"}));
}

TEST_F(MacroRecorderTest, TheListStopsGrowingAtTheLimitAndEachRowAsksForAScroll) {
    std::vector<Json::Value> events(kMaxMacroEvents - 1, MacroEvent{10, kUsageA, true, 1}.ToJson());
    recorder.SetEvents(std::move(events));
    std::vector<std::pair<int, int>> timers;
    recorder.SetTimerStarter([&](int id, int ms) { timers.emplace_back(id, ms); });
    Record({Down(kScanB, 0), Up(kScanB, 1), Down(kScanA, 2)});
    EXPECT_EQ(recorder.Events().size(), kMaxMacroEvents);
    EXPECT_EQ(timers, (std::vector<std::pair<int, int>>{{4101, 50}}));
}

TEST_F(MacroRecorderTest, EventsOutsideARecordingAreIgnored) {
    EXPECT_FALSE(recorder.OnHookEvent(Down(kScanA, 0)));
    EXPECT_TRUE(recorder.Events().empty());
}

}  // namespace
