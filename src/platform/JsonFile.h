#pragma once
// The one reader and writer of the program's JSON files, and the safe accessors every reader of
// a parsed document uses: user files are untrusted, so no value of an unexpected type may throw.

#include <json/value.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct stat;

// Tells one version of a file from another without reading it: replacing the file (a new
// inode), changing its length or rewriting it (a new modification time) changes the identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
    static FileIdentity FromStat(const struct stat& info);
    // Nothing when the path names no file.
    static std::optional<FileIdentity> Of(const std::filesystem::path& path);
};

enum class JsonReadStatus {
    Ok,
    Missing,     // no such file
    Empty,       // a file of zero bytes
    Unreadable,  // exists but could not be opened or read whole
    TooLarge,    // larger than the caller's limit; not parsed
    Malformed,   // not JSON
};

struct JsonReadResult {
    Json::Value root;  // null unless status is Ok
    JsonReadStatus status = JsonReadStatus::Missing;
    std::optional<FileIdentity> identity;  // of the file whose bytes were parsed
};

class JsonFile {
public:
    // Larger than any file the program writes; keeps a stray huge file from exhausting memory.
    static constexpr std::uintmax_t kDefaultMaxBytes = 64u << 20;

    // The file's bytes; empty when it cannot be opened or read whole, or exceeds maxBytes.
    static std::string readjsonFile(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Parses a file (comments allowed); says why when there is no document.
    static JsonReadResult ReadJsonFile(const std::filesystem::path& path,
                                       std::uintmax_t maxBytes = kDefaultMaxBytes);

    // The parsed root, or null when the file is missing, empty or not JSON.
    static Json::Value ReadJson(const std::filesystem::path& path);

    // Parses text already in memory; null when it is not JSON.
    static Json::Value ParseJson(const std::string& text);

    // The styled form every file is written in: three-space indentation, members in ascending
    // byte order of their keys, one final line break.
    static std::string StyledText(const Json::Value& value);

    // Writes the styled text to a temporary file beside path and renames it over path, so a
    // crash or a full disk never leaves a truncated file. False (old file intact) on failure.
    // When written is given, it receives the identity of the file now at path.
    static bool WriteJson(const std::filesystem::path& path, const Json::Value& value,
                          FileIdentity* written = nullptr);
    // The same, for a file that must not exist yet: false, and nothing replaced, when it does.
    static bool WriteNewJson(const std::filesystem::path& path, const Json::Value& value);

    // Moves a file that is about to be replaced aside as "<name>.<time stamp>.bak" in its folder,
    // so content the program cannot use is never destroyed. Empty on failure.
    static std::filesystem::path SetAside(const std::filesystem::path& path);

    // Local time as "%d_%02d_%02d_%02d_%02d_%02d_%03d", e.g. 2024_03_07_09_05_01_042.
    static std::string MakeTimeStamp();
    static std::string MakeTimeStamp(std::chrono::system_clock::time_point time);

    // The file name of a path without folder and extension.
    static std::string FileTitle(const std::filesystem::path& path);

private:
    static bool Write(const std::filesystem::path& path, const Json::Value& value, bool replace,
                      FileIdentity* written);
};

// Type-safe reading of parsed documents: a member of the wrong type reads as missing.
namespace JsonAccess {

// The member of an object, or null when value is not an object or lacks the member.
const Json::Value& Member(const Json::Value& value, const char* key);
// The element of an array, or null when value is not an array or too short.
const Json::Value& Element(const Json::Value& value, std::size_t index);

// A number (integers, whole parts of reals, booleans as 0/1); 0 for anything else.
std::int64_t Integer(const Json::Value& value);
// A member's number cut to a byte or a 16-bit word, for sections whose ranges were checked on
// load.
std::uint8_t Byte(const Json::Value& object, const char* key);
std::uint16_t Word(const Json::Value& object, const char* key);
// Non-zero number or true; false for anything else.
bool Flag(const Json::Value& value);
// A string's UTF-8 text; empty for anything else.
std::string Text(const Json::Value& value);

// The member as an object, replacing whatever non-object stood there (writers only).
Json::Value& ObjectMember(Json::Value& object, const char* key);
// The member as an array, likewise.
Json::Value& ArrayMember(Json::Value& object, const char* key);
// The element of an array, growing it with nulls as needed.
Json::Value& ElementAt(Json::Value& array, std::size_t index);

}  // namespace JsonAccess
