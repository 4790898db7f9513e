// The evdev source where it cannot record: it says what is missing and what the user can do,
// and starts no thread. Real input devices are never opened by the tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "../support/TempFolder.h"
#include "macros/EvdevInputSource.h"

namespace {

TEST(EvdevInputSourceTest, ExplainsWhyItCannotRecord) {
    TempFolder folder;
    HookEventQueue queue;
    std::string error;
    EvdevInputSource empty(folder.path());
    EXPECT_FALSE(empty.Start(queue, error));
    EXPECT_NE(error.find("no keyboard or mouse"), std::string::npos) << error;

    // A node that is not an input device is passed over.
    std::ofstream(folder / "event0") << "not a device";
    EvdevInputSource notDevices(folder.path());
    EXPECT_FALSE(notDevices.Start(queue, error));
    EXPECT_NE(error.find("no keyboard or mouse"), std::string::npos) << error;

    if (geteuid() != 0) {
        std::filesystem::permissions(folder / "event0", std::filesystem::perms::none);
        EvdevInputSource unreadable(folder.path());
        EXPECT_FALSE(unreadable.Start(queue, error));
        EXPECT_NE(error.find("'input' group"), std::string::npos) << error;
    }
    EXPECT_TRUE(queue.WaitAndTake(std::chrono::milliseconds(0)).empty());
}

TEST(EvdevInputSourceTest, UnknownSourceNamesAreReported) {
    HookEventQueue queue;
    std::string error;
    EXPECT_EQ(StartInputSource("bluetooth", queue, error), nullptr);
    EXPECT_NE(error.find("unknown input source 'bluetooth'"), std::string::npos) << error;
}

}  // namespace
