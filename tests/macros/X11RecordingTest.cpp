// A real recording from an X display: Xvfb, the X RECORD source, keys and clicks sent with
// xdotool from outside the program, and the event file the recording is saved to.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "../support/TempFolder.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroRecorder.h"
#include "macros/X11RecordInputSource.h"
#include "platform/JsonFile.h"

extern char** environ;

namespace {

// An Xvfb of this test's own on the first free display number, which it reports itself.
class OwnXvfb {
public:
    OwnXvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"),
                        const_cast<char*>("-displayfd"),
                        const_cast<char*>("3"),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        const_cast<char*>("640x480x24"),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~OwnXvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;

    const std::string& Display() const { return display_; }
    int Run(const std::string& command) const {
        return std::system(("DISPLAY=" + display_ + " " + command).c_str());
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(X11RecordingTest, KeysAndClicksFromAnotherClientAreRecordedAndSaved) {
    OwnXvfb xvfb;
    if (xvfb.Display().empty()) {
        GTEST_SKIP() << "Xvfb could not be started (is the xvfb package installed?)";
    }
    ASSERT_EQ(xvfb.Run("command -v xdotool >/dev/null"), 0) << "xdotool is needed";

    HookEventQueue queue;
    X11RecordInputSource source(xvfb.Display());
    std::string error;
    ASSERT_TRUE(source.Start(queue, error)) << error;
    MacroRecorder recorder;
    recorder.StartRecording(RecordTimeMode::Measured, RecordPlacement::Append);

    ASSERT_EQ(xvfb.Run("xdotool type --delay 120 hello"), 0);
    ASSERT_EQ(xvfb.Run("xdotool mousemove 200 150 sleep 0.1 mousedown 1 sleep 0.2 mouseup 1 "
                       "sleep 0.1 click 3"),
              0);
    int moves = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (recorder.Events().size() < 14 && std::chrono::steady_clock::now() < deadline) {
        for (const HookEvent& event : queue.WaitAndTake(std::chrono::milliseconds(100))) {
            moves += event.message == kHookMouseMove ? 1 : 0;
            recorder.OnHookEvent(event);
        }
    }
    source.Stop();
    for (const HookEvent& event : queue.WaitAndTake(std::chrono::milliseconds(0))) {
        recorder.OnHookEvent(event);
    }
    recorder.StopRecording();
    EXPECT_GT(moves, 0) << "pointer motion reaches the source";

    TempFolder folder;
    MacroLibrary library(folder.path());
    ASSERT_EQ(library.AddMacro("hello").result, MacroStoreResult::Ok);
    ASSERT_EQ(library.SaveEvents(0, recorder.Events()), MacroStoreResult::Ok);
    const Json::Value saved = JsonFile::ReadJson(library.EventFilePath(0));
    const Json::Value& events = saved["Events"];
    ASSERT_TRUE(events.isArray());

    // h e l l o as HID usages, each pressed and released, then left and right clicks.
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {10, 0x0B, "down"}, {10, 0x0B, "up"}, {10, 0x08, "down"}, {10, 0x08, "up"},
        {10, 0x0F, "down"}, {10, 0x0F, "up"}, {10, 0x0F, "down"}, {10, 0x0F, "up"},
        {10, 0x12, "down"}, {10, 0x12, "up"}, {1, 0x01, "down"},  {1, 0x01, "up"},
        {1, 0x02, "down"},  {1, 0x02, "up"}};
    ASSERT_EQ(events.size(), expected.size()) << JsonFile::StyledText(saved);
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        const auto& [type, button, action] = expected[i];
        EXPECT_EQ(events[i]["Type"].asInt(), type) << i;
        EXPECT_EQ(events[i]["Button"].asInt(), button) << i;
        EXPECT_EQ(events[i]["Action"].asString(), action) << i;
        ASSERT_TRUE(events[i]["Delay"].isString()) << i;
    }
    // A key every 120 ms and the left button held for 200 ms. A busy server may handle a few
    // requests together, so the pauses are checked in sum, with room to spare.
    const auto delay = [&](Json::ArrayIndex i) { return std::stoi(events[i]["Delay"].asString()); };
    int typing = 0;
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        EXPECT_LT(delay(i), 5000) << i;
        typing += i < 9 ? delay(i) : 0;
    }
    EXPECT_GE(typing, 4 * 120 / 2) << JsonFile::StyledText(saved);
    EXPECT_GE(delay(10), 200 / 2) << JsonFile::StyledText(saved);
    EXPECT_EQ(delay(13), 0);
}

}  // namespace
