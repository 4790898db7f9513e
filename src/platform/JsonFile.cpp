#include "platform/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/writer.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/DebugLog.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A new file in the target's folder, so the final rename stays on one file system. Closes its
// descriptor and removes the file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
        : name_((target.parent_path() / ".moskeral-XXXXXX").string()) {
        fd_ = ::mkstemp(name_.data());
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (created_ && !committed_) {
            ::unlink(name_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Opened() const { return fd_ >= 0; }

    bool WriteAll(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Flushes, closes and renames over target; the target keeps its permissions. Without
    // `replace`, fails when the target exists, however it came there meanwhile.
    bool CommitAs(const std::filesystem::path& target, bool replace = true) {
        struct stat old {};
        const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
        if (::fchmod(fd_, mode) != 0 || ::fdatasync(fd_) != 0) {
            return false;
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            return false;
        }
        if (!(replace ? ::rename(name_.c_str(), target.c_str()) == 0
                      : RenameWithoutReplacing(target))) {
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    bool RenameWithoutReplacing(const std::filesystem::path& target) {
        if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // File systems without the flag: a hard link never replaces anything either.
        if (::link(name_.c_str(), target.c_str()) != 0) {
            return false;
        }
        ::unlink(name_.c_str());
        return true;
    }

    std::string name_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

bool ParseText(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The reader throws instead of failing on some inputs (nesting past its depth limit); a
    // user's file must never take the program down.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception&) {
        root = Json::Value();
        return false;
    }
}

}  // namespace

std::string JsonFile::readjsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // Non-blocking, so that a named pipe given as a file cannot hang the reader; the type
    // check below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    DebugLog::Write("readjsonFile 错误吗：：" + std::to_string(fd >= 0 ? 0 : errno));
    if (fd < 0) {
        return {};
    }
    FileHandle file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return {};
    }
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return {};
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size()) {
        return {};
    }
    return text;
}

JsonReadResult JsonFile::ReadJsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        DebugLog::Write(path.string());
        return {Json::Value(), JsonReadStatus::Missing};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {Json::Value(), JsonReadStatus::Unreadable};
    }
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) {
        return {Json::Value(), JsonReadStatus::TooLarge};
    }
    if (!error && size == 0) {
        DebugLog::Write(path.string());
        return {Json::Value(), JsonReadStatus::Empty};
    }
    const std::string text = readjsonFile(path, maxBytes);
    if (text.empty()) {
        DebugLog::Write(path.string());
        return {Json::Value(), JsonReadStatus::Unreadable};
    }
    Json::Value root;
    if (!ParseText(text, root)) {
        return {Json::Value(), JsonReadStatus::Malformed};
    }
    return {std::move(root), JsonReadStatus::Ok};
}

Json::Value JsonFile::ReadJson(const std::filesystem::path& path) {
    return ReadJsonFile(path).root;
}

Json::Value JsonFile::ParseJson(const std::string& text) {
    Json::Value root;
    return ParseText(text, root) ? root : Json::Value();
}

std::string JsonFile::StyledText(const Json::Value& value) {
    // The styled writer ends its text with the one final line break.
    Json::StyledWriter writer;
    return writer.write(value);
}

bool JsonFile::WriteJson(const std::filesystem::path& path, const Json::Value& value) {
    return Write(path, value, true);
}

bool JsonFile::WriteNewJson(const std::filesystem::path& path, const Json::Value& value) {
    return Write(path, value, false);
}

bool JsonFile::Write(const std::filesystem::path& path, const Json::Value& value, bool replace) {
    const std::string text = StyledText(value);
    TemporaryFile temporary(path);
    if (!temporary.Opened()) {
        DebugLog::Write("WriteJson: cannot create a file beside " + path.string());
        return false;
    }
    if (!temporary.WriteAll(text) || !temporary.CommitAs(path, replace)) {
        DebugLog::Write("WriteJson: cannot write " + path.string());
        return false;
    }
    return true;
}

std::filesystem::path JsonFile::SetAside(const std::filesystem::path& path) {
    const std::string stem = path.string() + "." + MakeTimeStamp();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path backup =
            stem + (attempt == 0 ? "" : "_" + std::to_string(attempt)) + ".bak";
        std::error_code error;
        if (std::filesystem::exists(backup, error) || error) {
            continue;
        }
        // A hard link never replaces an existing file, so two writers cannot pick one name.
        if (::link(path.c_str(), backup.c_str()) == 0) {
            ::unlink(path.c_str());
            DebugLog::Write("set aside " + path.string() + " as " + backup.string());
            return backup;
        }
        if (errno != EEXIST) {
            // File systems without hard links: the exists check above has to do.
            if (::rename(path.c_str(), backup.c_str()) == 0) {
                return backup;
            }
            break;
        }
    }
    return {};
}

std::string JsonFile::MakeTimeStamp() {
    return MakeTimeStamp(std::chrono::system_clock::now());
}

std::string JsonFile::MakeTimeStamp(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch = time.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    ::localtime_r(&whole, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string JsonFile::FileTitle(const std::filesystem::path& path) {
    return path.filename().stem().string();
}

namespace JsonAccess {

namespace {
const Json::Value& Null() {
    static const Json::Value null;
    return null;
}
}  // namespace

const Json::Value& Member(const Json::Value& value, const char* key) {
    if (!value.isObject()) {
        return Null();
    }
    const Json::Value* found = value.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : Null();
}

const Json::Value& Element(const Json::Value& value, std::size_t index) {
    if (!value.isArray() || index >= value.size()) {
        return Null();
    }
    return value[static_cast<Json::ArrayIndex>(index)];
}

std::int64_t Integer(const Json::Value& value) {
    if (value.isInt64()) {
        return value.asInt64();
    }
    if (value.isUInt64()) {
        return static_cast<std::int64_t>(value.asUInt64());
    }
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    if (value.isDouble()) {
        const double number = value.asDouble();
        constexpr double kLimit = 9.2e18;
        if (std::isfinite(number) && std::fabs(number) < kLimit) {
            return static_cast<std::int64_t>(number);
        }
    }
    return 0;
}

bool Flag(const Json::Value& value) {
    if (value.isBool()) {
        return value.asBool();
    }
    if (value.isDouble() && !value.isIntegral()) {
        return value.asDouble() != 0.0;
    }
    return Integer(value) != 0;
}

std::string Text(const Json::Value& value) {
    return value.isString() ? value.asString() : "";
}

Json::Value& ObjectMember(Json::Value& object, const char* key) {
    if (!object.isObject()) {
        object = Json::Value(Json::objectValue);
    }
    Json::Value& member = object[key];
    if (!member.isObject()) {
        member = Json::Value(Json::objectValue);
    }
    return member;
}

Json::Value& ArrayMember(Json::Value& object, const char* key) {
    if (!object.isObject()) {
        object = Json::Value(Json::objectValue);
    }
    Json::Value& member = object[key];
    if (!member.isArray()) {
        member = Json::Value(Json::arrayValue);
    }
    return member;
}

Json::Value& ElementAt(Json::Value& array, std::size_t index) {
    if (!array.isArray()) {
        array = Json::Value(Json::arrayValue);
    }
    return array[static_cast<Json::ArrayIndex>(index)];
}

}  // namespace JsonAccess
