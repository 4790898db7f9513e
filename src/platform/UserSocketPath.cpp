#include "platform/UserSocketPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::string PrivateFolder(std::string& error) {
    std::error_code ignored;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ignored);
    if (temp.empty()) {
        temp = "/tmp";
    }
    const std::string folder = (temp / ("dravun-moskeral-" + std::to_string(getuid()))).string();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = folder + " is not a folder";
        return {};
    }
    if (status.st_uid != getuid() || (status.st_mode & 0077) != 0) {
        error = folder + " is not private to this user (owner or mode), refusing to use it";
        return {};
    }
    return folder;
}

}  // namespace

UserSocketPath UserSocketPath::For(const std::string& name) {
    UserSocketPath result;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime)) {
        result.path = std::string(runtime) + "/" + name;
        return result;
    }
    const std::string folder = PrivateFolder(result.error);
    if (!folder.empty()) {
        result.path = folder + "/" + name;
    }
    return result;
}
