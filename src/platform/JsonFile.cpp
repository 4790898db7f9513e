#include "platform/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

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
    // `replace`, fails when the target exists, however it came there meanwhile. The renamed
    // file keeps its inode and modification time, so its identity is taken before the rename.
    bool CommitAs(const std::filesystem::path& target, bool replace, FileIdentity* written) {
        struct stat old {};
        const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
        if (::fchmod(fd_, mode) != 0 || ::fdatasync(fd_) != 0) {
            return false;
        }
        struct stat info {};
        if (written != nullptr) {
            if (::fstat(fd_, &info) != 0) {
                return false;
            }
            *written = FileIdentity::FromStat(info);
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

// The writer cuts a member name at its first NUL character, so "MacroInfo\0x" read from a
// file would come back as a second "MacroInfo" and replace the real one on the next read.
// Such members can never be written back as they were read: they are dropped on reading.
void DropUnwritableMembers(Json::Value& value) {
    if (value.isArray()) {
        for (Json::Value& element : value) {
            DropUnwritableMembers(element);
        }
        return;
    }
    if (!value.isObject()) {
        return;
    }
    std::vector<std::string> unwritable;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const char* end = nullptr;
        const char* name = it.memberName(&end);
        if (std::find(name, end, '\0') != end) {
            unwritable.emplace_back(name, end);
        } else {
            DropUnwritableMembers(*it);
        }
    }
    for (const std::string& name : unwritable) {
        // The string overload would cut the name at the NUL too.
        Json::Value removed;
        value.removeMember(name.data(), name.data() + name.size(), &removed);
    }
}

bool ParseText(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The reader throws instead of failing on some inputs (nesting past its depth limit); a
    // user's file must never take the program down.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return false;
        }
    } catch (const Json::Exception&) {
        root = Json::Value();
        return false;
    }
    DropUnwritableMembers(root);
    return true;
}

// The file's bytes and the identity of the file they came from.
std::string ReadWhole(const std::filesystem::path& path, std::uintmax_t maxBytes,
                      std::optional<FileIdentity>* identity) {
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
    if (identity != nullptr) {
        *identity = FileIdentity::FromStat(info);
    }
    return text;
}

}  // namespace

FileIdentity FileIdentity::FromStat(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

std::optional<FileIdentity> FileIdentity::Of(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FromStat(info);
}

std::string JsonFile::readjsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return ReadWhole(path, maxBytes, nullptr);
}

JsonReadResult JsonFile::ReadJsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        DebugLog::Write(path.string());
        return {Json::Value(), JsonReadStatus::Missing, std::nullopt};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {Json::Value(), JsonReadStatus::Unreadable, std::nullopt};
    }
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) {
        return {Json::Value(), JsonReadStatus::TooLarge, std::nullopt};
    }
    if (!error && size == 0) {
        DebugLog::Write(path.string());
        return {Json::Value(), JsonReadStatus::Empty, std::nullopt};
    }
    std::optional<FileIdentity> identity;
    const std::string text = ReadWhole(path, maxBytes, &identity);
    if (text.empty()) {
        DebugLog::Write(path.string());
        return {Json::Value(), JsonReadStatus::Unreadable, std::nullopt};
    }
    Json::Value root;
    if (!ParseText(text, root)) {
        return {Json::Value(), JsonReadStatus::Malformed, std::nullopt};
    }
    return {std::move(root), JsonReadStatus::Ok, identity};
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

bool JsonFile::WriteJson(const std::filesystem::path& path, const Json::Value& value,
                         FileIdentity* written) {
    return Write(path, value, true, written);
}

bool JsonFile::WriteNewJson(const std::filesystem::path& path, const Json::Value& value) {
    return Write(path, value, false, nullptr);
}

bool JsonFile::Write(const std::filesystem::path& path, const Json::Value& value, bool replace,
                     FileIdentity* written) {
    const std::string text = StyledText(value);
    TemporaryFile temporary(path);
    if (!temporary.Opened()) {
        DebugLog::Write("WriteJson: cannot create a file beside " + path.string());
        return false;
    }
    if (!temporary.WriteAll(text) || !temporary.CommitAs(path, replace, written)) {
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

std::uint8_t Byte(const Json::Value& object, const char* key) {
    return static_cast<std::uint8_t>(Integer(Member(object, key)));
}

std::uint16_t Word(const Json::Value& object, const char* key) {
    return static_cast<std::uint16_t>(Integer(Member(object, key)));
}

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
