#include "platform/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLog::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        DebugLog::SetSink({});
        DebugLog::SetEnabled(false);
    }
    std::vector<std::string> lines;
};

TEST_F(DebugLogTest, WritesOnlyWhileEnabled) {
    DebugLog::SetEnabled(false);
    DebugLog::Write("hidden");
    DebugLog::SetEnabled(true);
    DebugLog::Write("shown");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "shown");
}

TEST_F(DebugLogTest, LinesFromManyThreadsStayWhole) {
    DebugLog::SetEnabled(true);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                DebugLog::Write("thread " + std::to_string(t));
            }
        });
    }
    for (auto& w : writers) {
        w.join();
    }
    ASSERT_EQ(lines.size(), 400u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    }
}

}  // namespace
