#pragma once
// The macro store of one device: the library file ("macro.config") that lists the macros in
// index order, and one event file per macro named by its Guid. Every operation re-reads the
// library, changes it and writes it back whole. A library that exists but cannot be used is
// set aside before the first write, never replaced by an empty one.

#include <json/value.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

enum class MacroStoreResult : int {
    Ok = 0,
    LibraryFull,       // already kMaxMacros macros
    NameTaken,         // another macro (or this one) has the name, compared without case
    NameBlank,         // only white space
    NotFound,          // no macro at that index or with that name
    ImportEmptyPath,   // no file chosen
    ImportUnreadable,  // missing or unreadable file
    ImportTooLarge,    // larger than any real event file
    ImportMalformed,   // not a macro event file
    LibraryUnusable,   // the library cannot be read and could not be set aside
    WriteFailed,
};

const char* MacroStoreResultText(MacroStoreResult result);

struct MacroInfo {
    std::string name;  // "MacroName"
    std::string guid;  // "Guid"
};

struct MacroAdded {
    MacroStoreResult result = MacroStoreResult::Ok;
    std::string name;
    int index = -1;
};

class MacroLibrary {
public:
    static constexpr const char* kLibraryFileName = "macro.config";
    static constexpr const char* kEventFileExtension = ".mac";
    // 4000 events take about 400 KB in the styled form; anything far bigger is no event file.
    static constexpr std::uintmax_t kMaxEventFileBytes = 4u << 20;
    static constexpr std::uintmax_t kMaxLibraryBytes = 1u << 20;

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit MacroLibrary(std::filesystem::path folder,
                          std::string libraryFileName = kLibraryFileName);
    // A clock of the caller's choice (tests: macros made within one millisecond).
    MacroLibrary(std::filesystem::path folder, Clock clock);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path LibraryPath() const { return folder_ / libraryFileName_; }

    // Every macro in index order; empty when the library is missing or unusable.
    std::vector<MacroInfo> Macros() const;
    // The macro names in index order, as the device's macro name list holds them.
    std::vector<std::string> MacroNames() const;
    // The index of the macro with this name (without regard to case), or -1.
    int FindMacro(const std::string& name) const;
    // The event file of the macro at `index`; empty when there is none or its Guid is not a
    // plain file name (a hand-edited library must not point outside the folder).
    std::filesystem::path EventFilePath(size_t index) const;
    std::filesystem::path EventFilePath(const MacroInfo& macro) const;

    // The stored event objects of a macro in order; elements that are not objects are dropped.
    // A missing or unusable event file reads as no events.
    std::vector<Json::Value> LoadEvents(size_t index) const;
    // The same for a macro already looked up (one library read for many macros).
    std::vector<Json::Value> LoadEvents(const MacroInfo& macro) const;
    // Writes the event file: the macro's name and Guid, "Version" 64, and the events with their
    // "Delay" normalised to decimal text of 0-65535. No "Events" member when there are none.
    MacroStoreResult SaveEvents(size_t index, const std::vector<Json::Value>& events) const;

    // A new macro named "macro_N" with the smallest free N; no event file yet.
    MacroAdded NewMacro();
    // A new macro with the given name.
    MacroAdded AddMacro(const std::string& name);
    // A new macro named after the file's title ("_N" appended per collision) whose event file
    // is a copy of the chosen file. The file must be a macro event file of sensible size.
    MacroAdded ImportMacro(const std::filesystem::path& source);
    // The library keeps the name as given; only the blank check trims it.
    MacroStoreResult RenameMacro(size_t index, const std::string& name);
    // Removes the macro's entry and its event file; later macros move down by one.
    MacroStoreResult DeleteMacro(size_t index);
    // Copies the macro's event file as it is; a macro without one exports an empty macro.
    MacroStoreResult ExportMacro(size_t index, const std::filesystem::path& target) const;

private:
    struct Library {
        Json::Value root;
        bool usable = true;  // false: a file is there that cannot be read as a library
    };
    Library Load() const;
    // Writes the library, setting an unusable old file aside first.
    MacroStoreResult Store(const Library& library, const Json::Value& root) const;
    MacroAdded Append(const std::string& name, const std::string& eventFileBytes);
    std::string NewGuid(const Json::Value& list) const;

    std::filesystem::path folder_;
    std::string libraryFileName_;
    Clock clock_;
};

// Names compare without regard to (ASCII) case.
bool SameMacroName(const std::string& a, const std::string& b);
// Writes bytes to a temporary file beside `path` and renames it over `path`.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);
