#include "macros/MacroLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "macros/MacroEvent.h"
#include "platform/JsonFile.h"

namespace {

using JsonAccess::Element;
using JsonAccess::Member;
using JsonAccess::Text;

constexpr const char* kMacroInfo = "MacroInfo";
constexpr const char* kMacroName = "MacroName";
constexpr const char* kGuid = "Guid";

const Json::Value& MacroList(const Json::Value& root) {
    return Member(root, kMacroInfo);
}

size_t MacroCount(const Json::Value& root) {
    const Json::Value& list = MacroList(root);
    return list.isArray() ? list.size() : 0;
}

std::string NameAt(const Json::Value& root, size_t index) {
    return Text(Member(Element(MacroList(root), index), kMacroName));
}

std::string GuidAt(const Json::Value& root, size_t index) {
    return Text(Member(Element(MacroList(root), index), kGuid));
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

bool IsNameTaken(const Json::Value& root, const std::string& name) {
    for (size_t i = 0; i < MacroCount(root); ++i) {
        if (SameMacroName(NameAt(root, i), name)) {
            return true;
        }
    }
    return false;
}

// A Guid names a file in the macro folder, so only a plain file name is usable.
bool IsUsableGuid(const std::string& guid) {
    return !guid.empty() && guid != "." && guid != ".." &&
           guid.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
                   bool& tooLarge) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    tooLarge = size > maxBytes;
    if (tooLarge) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The writer cuts member names at a NUL character, which would turn a hand-made "Type\0x"
// into "Type" on the next read: such members are dropped instead.
void DropUnwritableMembers(Json::Value& event) {
    for (const std::string& name : event.getMemberNames()) {
        if (name.find('\0') != std::string::npos) {
            // The string overload would cut the name at the NUL too.
            Json::Value removed;
            event.removeMember(name.data(), name.data() + name.size(), &removed);
        }
    }
}

// An event file is an object whose "Events", when present, is an array.
bool IsEventFile(const std::string& bytes) {
    const Json::Value root = JsonFile::ParseJson(bytes);
    if (!root.isObject()) {
        return false;
    }
    return !root.isMember("Events") || root["Events"].isArray();
}

}  // namespace

const char* MacroStoreResultText(MacroStoreResult result) {
    switch (result) {
        case MacroStoreResult::Ok:
            return "done";
        case MacroStoreResult::LibraryFull:
            return "the library already holds 50 macros";
        case MacroStoreResult::NameTaken:
            return "a macro with that name exists";
        case MacroStoreResult::NameBlank:
            return "the name is blank";
        case MacroStoreResult::NotFound:
            return "no such macro";
        case MacroStoreResult::ImportEmptyPath:
            return "no file chosen";
        case MacroStoreResult::ImportUnreadable:
            return "the file cannot be read";
        case MacroStoreResult::ImportTooLarge:
            return "the file is too large to be a macro";
        case MacroStoreResult::ImportMalformed:
            return "the file is not a macro event file";
        case MacroStoreResult::LibraryUnusable:
            return "the macro library cannot be read and could not be set aside";
        case MacroStoreResult::WriteFailed:
            return "the file could not be written";
    }
    return "unknown result";
}

bool SameMacroName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code error;
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

MacroLibrary::MacroLibrary(std::filesystem::path folder, std::string libraryFileName)
    : folder_(std::move(folder)),
      libraryFileName_(std::move(libraryFileName)),
      clock_([] { return std::chrono::system_clock::now(); }) {}

MacroLibrary::MacroLibrary(std::filesystem::path folder, Clock clock)
    : folder_(std::move(folder)), libraryFileName_(kLibraryFileName), clock_(std::move(clock)) {}

MacroLibrary::Library MacroLibrary::Load() const {
    const JsonReadResult read = JsonFile::ReadJsonFile(LibraryPath(), kMaxLibraryBytes);
    Library library;
    if (read.status == JsonReadStatus::Missing || read.status == JsonReadStatus::Empty) {
        return library;
    }
    const bool shaped = read.status == JsonReadStatus::Ok && read.root.isObject() &&
                        (!read.root.isMember(kMacroInfo) || read.root[kMacroInfo].isArray());
    if (shaped) {
        library.root = read.root;
    } else {
        library.usable = false;
    }
    return library;
}

MacroStoreResult MacroLibrary::Store(const Library& library, const Json::Value& root) const {
    if (!library.usable && JsonFile::SetAside(LibraryPath()).empty()) {
        return MacroStoreResult::LibraryUnusable;
    }
    return JsonFile::WriteJson(LibraryPath(), root) ? MacroStoreResult::Ok
                                                    : MacroStoreResult::WriteFailed;
}

std::vector<MacroInfo> MacroLibrary::Macros() const {
    const Library library = Load();
    std::vector<MacroInfo> macros;
    for (size_t i = 0; i < MacroCount(library.root); ++i) {
        macros.push_back({NameAt(library.root, i), GuidAt(library.root, i)});
    }
    return macros;
}

std::vector<std::string> MacroLibrary::MacroNames() const {
    std::vector<std::string> names;
    for (MacroInfo& macro : Macros()) {
        names.push_back(std::move(macro.name));
    }
    return names;
}

int MacroLibrary::FindMacro(const std::string& name) const {
    const std::vector<MacroInfo> macros = Macros();
    for (size_t i = 0; i < macros.size(); ++i) {
        if (SameMacroName(macros[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::filesystem::path MacroLibrary::EventFilePath(size_t index) const {
    return EventFilePath(MacroInfo{{}, GuidAt(Load().root, index)});
}

std::filesystem::path MacroLibrary::EventFilePath(const MacroInfo& macro) const {
    if (!IsUsableGuid(macro.guid)) {
        return {};
    }
    return folder_ / (macro.guid + kEventFileExtension);
}

std::vector<Json::Value> MacroLibrary::LoadEvents(size_t index) const {
    return LoadEvents(MacroInfo{{}, GuidAt(Load().root, index)});
}

std::vector<Json::Value> MacroLibrary::LoadEvents(const MacroInfo& macro) const {
    const std::filesystem::path path = EventFilePath(macro);
    std::vector<Json::Value> events;
    if (path.empty()) {
        return events;
    }
    const Json::Value root = JsonFile::ReadJsonFile(path, kMaxEventFileBytes).root;
    const Json::Value& list = Member(root, "Events");
    if (!list.isArray()) {
        return events;
    }
    for (const Json::Value& event : list) {
        if (event.isObject()) {
            events.push_back(event);
        }
    }
    return events;
}

MacroStoreResult MacroLibrary::SaveEvents(size_t index,
                                          const std::vector<Json::Value>& events) const {
    const Library library = Load();
    if (index >= MacroCount(library.root)) {
        return MacroStoreResult::NotFound;
    }
    const std::filesystem::path path = EventFilePath(index);
    if (path.empty()) {
        return MacroStoreResult::NotFound;
    }
    Json::Value document(Json::objectValue);
    document[kMacroName] = NameAt(library.root, index);
    document[kGuid] = GuidAt(library.root, index);
    for (size_t i = 0; i < events.size() && i < kMaxMacroEvents; ++i) {
        Json::Value event = events[i].isObject() ? events[i] : Json::Value(Json::objectValue);
        DropUnwritableMembers(event);
        event["Delay"] = MacroDelayText(ParseMacroDelay(Member(event, "Delay")));
        document["Events"][static_cast<Json::ArrayIndex>(i)] = event;
    }
    document["Version"] = kMacroFileVersion;
    return JsonFile::WriteJson(path, document) ? MacroStoreResult::Ok
                                               : MacroStoreResult::WriteFailed;
}

std::string MacroLibrary::NewGuid(const Json::Value& root) const {
    // Two macros made within one millisecond would share a Guid and so an event file: the
    // next free millisecond is taken instead.
    const auto start = clock_();
    for (int step = 0;; ++step) {
        const std::string guid = JsonFile::MakeTimeStamp(start + std::chrono::milliseconds(step));
        bool taken = false;
        for (size_t i = 0; i < MacroCount(root) && !taken; ++i) {
            taken = GuidAt(root, i) == guid;
        }
        std::error_code error;
        if (!taken && !std::filesystem::exists(folder_ / (guid + kEventFileExtension), error)) {
            return guid;
        }
    }
}

MacroAdded MacroLibrary::Append(const std::string& name, const std::string& eventFileBytes) {
    const Library library = Load();
    MacroAdded added;
    const size_t count = MacroCount(library.root);
    if (count >= kMaxMacros) {
        added.result = MacroStoreResult::LibraryFull;
        return added;
    }
    Json::Value root = library.root.isObject() ? library.root : Json::Value(Json::objectValue);
    const std::string guid = NewGuid(root);
    if (!eventFileBytes.empty() &&
        !WriteFileAtomically(folder_ / (guid + kEventFileExtension), eventFileBytes)) {
        added.result = MacroStoreResult::WriteFailed;
        return added;
    }
    Json::Value& entry =
        JsonAccess::ArrayMember(root, kMacroInfo)[static_cast<Json::ArrayIndex>(count)];
    entry[kMacroName] = name;
    entry[kGuid] = guid;
    added.result = Store(library, root);
    if (added.result != MacroStoreResult::Ok) {
        std::error_code error;
        std::filesystem::remove(folder_ / (guid + kEventFileExtension), error);
        return added;
    }
    added.name = name;
    added.index = static_cast<int>(count);
    return added;
}

MacroAdded MacroLibrary::NewMacro() {
    const Library library = Load();
    if (MacroCount(library.root) >= kMaxMacros) {
        return {MacroStoreResult::LibraryFull, {}, -1};
    }
    std::string name;
    for (int n = 1;; ++n) {
        name = "macro_" + std::to_string(n);
        if (!IsNameTaken(library.root, name)) {
            break;
        }
    }
    return Append(name, {});
}

MacroAdded MacroLibrary::AddMacro(const std::string& name) {
    if (IsBlank(name)) {
        return {MacroStoreResult::NameBlank, {}, -1};
    }
    if (IsNameTaken(Load().root, name)) {
        return {MacroStoreResult::NameTaken, {}, -1};
    }
    return Append(name, {});
}

MacroAdded MacroLibrary::ImportMacro(const std::filesystem::path& source) {
    if (source.empty()) {
        return {MacroStoreResult::ImportEmptyPath, {}, -1};
    }
    const Library library = Load();
    if (MacroCount(library.root) >= kMaxMacros) {
        return {MacroStoreResult::LibraryFull, {}, -1};
    }
    std::string bytes;
    bool tooLarge = false;
    if (!ReadWholeFile(source, kMaxEventFileBytes, bytes, tooLarge)) {
        return {tooLarge ? MacroStoreResult::ImportTooLarge : MacroStoreResult::ImportUnreadable,
                {},
                -1};
    }
    if (!IsEventFile(bytes)) {
        return {MacroStoreResult::ImportMalformed, {}, -1};
    }
    std::string name = JsonFile::FileTitle(source);
    if (IsBlank(name)) {
        name = "macro";
    }
    for (int suffix = 1; IsNameTaken(library.root, name); ++suffix) {
        name += "_" + std::to_string(suffix);
    }
    return Append(name, bytes);
}

MacroStoreResult MacroLibrary::RenameMacro(size_t index, const std::string& name) {
    const Library library = Load();
    if (index >= MacroCount(library.root)) {
        return MacroStoreResult::NotFound;
    }
    if (IsBlank(name)) {
        return MacroStoreResult::NameBlank;
    }
    if (IsNameTaken(library.root, name)) {
        return MacroStoreResult::NameTaken;
    }
    Json::Value root = library.root;
    Json::Value& entry = root[kMacroInfo][static_cast<Json::ArrayIndex>(index)];
    if (!entry.isObject()) {
        entry = Json::Value(Json::objectValue);
    }
    entry[kMacroName] = name;
    return Store(library, root);
}

MacroStoreResult MacroLibrary::DeleteMacro(size_t index) {
    const Library library = Load();
    if (index >= MacroCount(library.root)) {
        return MacroStoreResult::NotFound;
    }
    const std::filesystem::path eventFile = EventFilePath(index);
    Json::Value root = library.root;
    Json::Value removed;
    root[kMacroInfo].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    const MacroStoreResult result = Store(library, root);
    if (result == MacroStoreResult::Ok && !eventFile.empty()) {
        std::error_code error;
        std::filesystem::remove(eventFile, error);
    }
    return result;
}

MacroStoreResult MacroLibrary::ExportMacro(size_t index,
                                           const std::filesystem::path& target) const {
    if (index >= MacroCount(Load().root)) {
        return MacroStoreResult::NotFound;
    }
    const std::filesystem::path eventFile = EventFilePath(index);
    std::string bytes;
    bool tooLarge = false;
    std::error_code error;
    if (!eventFile.empty() && std::filesystem::exists(eventFile, error)) {
        if (!ReadWholeFile(eventFile, kMaxEventFileBytes, bytes, tooLarge)) {
            return MacroStoreResult::ImportUnreadable;
        }
    } else {
        // A macro that was never saved has no file yet: export it as the empty macro it is.
        Json::Value document(Json::objectValue);
        const Json::Value root = Load().root;
        document[kMacroName] = NameAt(root, index);
        document[kGuid] = GuidAt(root, index);
        document["Version"] = kMacroFileVersion;
        bytes = JsonFile::StyledText(document);
    }
    return WriteFileAtomically(target, bytes) ? MacroStoreResult::Ok
                                              : MacroStoreResult::WriteFailed;
}
