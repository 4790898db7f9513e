#include "platform/UserSocketPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "../support/TempFolder.h"

namespace {

class UserSocketPathTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
            savedRuntime_ = runtime;
        }
        if (const char* tmp = std::getenv("TMPDIR")) {
            savedTmp_ = tmp;
        }
        ::setenv("TMPDIR", folder_.path().c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", savedRuntime_);
        Restore("TMPDIR", savedTmp_);
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::string Private() const {
        return (folder_ / ("dravun-moskeral-" + std::to_string(getuid()))).string();
    }

    TempFolder folder_;
    std::optional<std::string> savedRuntime_;
    std::optional<std::string> savedTmp_;
};

TEST_F(UserSocketPathTest, UsesTheRuntimeFolder) {
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    EXPECT_EQ(UserSocketPath::For("a.socket").path, (folder_ / "a.socket").string());
}

TEST_F(UserSocketPathTest, WithoutARuntimeFolderMakesAPrivateOne) {
    for (const char* runtime : {"", "relative/run", "/no/such/folder"}) {
        SCOPED_TRACE(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        const UserSocketPath where = UserSocketPath::For("a.socket");
        EXPECT_EQ(where.path, Private() + "/a.socket");
        struct stat status {};
        ASSERT_EQ(::stat(Private().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
}

TEST_F(UserSocketPathTest, RefusesAFolderOthersMayEnter) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(::mkdir(Private().c_str(), 0755), 0);
    ::chmod(Private().c_str(), 0755);
    const UserSocketPath where = UserSocketPath::For("a.socket");
    EXPECT_EQ(where.path, "");
    EXPECT_NE(where.error.find("not private"), std::string::npos) << where.error;
}

}  // namespace
