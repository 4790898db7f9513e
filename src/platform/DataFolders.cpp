#include "platform/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return "/tmp";
}

std::filesystem::path CreatedFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

bool HoldsProgramData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "skin", error) ||
           std::filesystem::is_directory(folder / "DefaultData", error);
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

std::filesystem::path DataFolders::UserDataHome() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return dataHome;
    }
    return HomeFolder() / ".local" / "share";
}

std::filesystem::path DataFolders::ProductDataFolder() {
    return CreatedFolder(UserDataHome() / kProductName);
}

std::filesystem::path DataFolders::DeviceDataFolder(std::string_view familyName) {
    const std::filesystem::path folder = DeviceDataPath(familyName);
    return folder.empty() ? folder : CreatedFolder(folder);
}

std::filesystem::path DataFolders::DeviceDataPath(std::string_view familyName) {
    if (!IsPlainName(familyName)) {
        return {};
    }
    return UserDataHome() / kProductName / familyName;
}

std::string DataFolders::WriteProblem(const std::filesystem::path& folder) {
    std::string probe = (folder / ".moskeral-write-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::filesystem::path DataFolders::ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return MOSKERAL_INSTALLED_DATA_DIR;
    }
    return ProgramFolderFor(executable.parent_path());
}

std::filesystem::path DataFolders::ProgramFolderFor(const std::filesystem::path& executableFolder) {
    if (HoldsProgramData(executableFolder)) {
        return executableFolder;
    }
    const auto installed = (executableFolder / MOSKERAL_RELATIVE_DATA_DIR).lexically_normal();
    if (HoldsProgramData(installed) || !HoldsProgramData(MOSKERAL_INSTALLED_DATA_DIR)) {
        return installed;
    }
    return MOSKERAL_INSTALLED_DATA_DIR;
}

std::filesystem::path DataFolders::DefaultDataFolder() {
    return ProgramFolder() / "DefaultData";
}

std::filesystem::path DataFolders::DefaultProfileFile(std::string_view familyName) {
    return DefaultDataFolder() / (std::string(familyName) + ".Json");
}
