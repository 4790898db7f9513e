#pragma once
// The profile list of one device: "ProfileList.ini" in the device data folder names up to 50
// profiles, fixes their order, remembers the selected one and maps each to its profile file
// (its identifier followed by ".Json"). Every operation re-reads the list, changes it and
// writes it back whole; a refused operation changes no file, and what only reads (the entries,
// their count and files, OpenProfileList, exports) writes nothing in the data folder.

#include <json/value.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Results share the rename codes the profile panel shows (0 taken, 1 done, 2 blank).
enum class ProfileListResult : int {
    NameTaken = 0,
    Ok = 1,
    NameBlank = 2,
    NotFound = -1,           // no such entry, or no usable list
    LimitReached = -2,       // already kMaxProfiles entries
    LastProfile = -3,        // the last entry cannot be deleted
    ImportUnreadable = -4,   // missing or unreadable file
    ImportTooLarge = -5,     // larger than any real profile
    ImportMalformed = -6,    // not JSON, or not a profile document
    ImportWrongType = -7,    // a member of another JSON type than the default profile's
    ImportWrongKind = -8,    // a profile of another device kind
    ProfileUnreadable = -9,  // the profile or default profile to read has no usable content
    WriteFailed = -10,
    DefaultMissing = -11,      // the device's default profile cannot be read
    ImportOutOfRange = -12,    // a setting outside the range the program keeps it in
    NameInvalid = -13,         // a name with control characters
    ExportTargetExists = -14,  // a file is there already and replacing it was not asked for
    ExportTargetUnsafe = -15,  // a link, device, folder or other non-file is there
};

const char* ProfileListResultText(ProfileListResult result);

struct ProfileEntry {
    std::string name;
    std::string identifier;
};

class CProfileListStore {
public:
    static constexpr std::size_t kMaxProfiles = 50;
    // The largest real profile is far below this; anything bigger is not a profile.
    static constexpr std::uintmax_t kMaxImportBytes = 4u << 20;
    static constexpr const char* kListFileName = "ProfileList.ini";

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    CProfileListStore();
    // A clock of the caller's choice (tests: identifiers made within one millisecond).
    explicit CProfileListStore(Clock clock);

    void SetPaths(const std::filesystem::path& dataFolder,
                  const std::filesystem::path& defaultProfilePath);

    // Creates the one-entry list on first use, then selects the stored selection.
    ProfileListResult InitProfileList();
    // For those who only read: takes the stored list and selection as they are and writes
    // nothing, so it works on a data folder that cannot be written. NotFound when there is no
    // list yet.
    ProfileListResult OpenProfileList();

    std::vector<ProfileEntry> Entries();
    int GetSelectedIndex() const { return selected_; }
    const std::string& GetCurrentProfileId() const { return currentIdentifier_; }
    // Index of the entry with this name (case-insensitive), or -1.
    int FindProfile(const std::string& name);

    ProfileListResult SelectProfile(int index);
    // A new profile from the default profile, named "profileN", or with the name given (which
    // must be a valid name). The stored selection moves to it; the current selection stays.
    ProfileListResult NewProfile();
    ProfileListResult NewProfile(const std::string& name);
    ProfileListResult DeleteProfile();
    ProfileListResult DeleteProfileAt(int index);
    ProfileListResult CopyProfile();
    ProfileListResult CopyProfileAt(int index);
    ProfileListResult RenameProfile(const std::string& name);
    ProfileListResult RenameProfileAt(int index, const std::string& name);
    // A refused import says why in LastProblem when the reason lies in one setting.
    ProfileListResult ImportProfile(const std::filesystem::path& source);
    const std::string& LastProblem() const { return lastProblem_; }
    // Writes the profile beside the target and renames it into place. An existing file is
    // replaced only when `replace` is set; a link, device or folder never is, nor written
    // through.
    ProfileListResult ExportProfile(const std::filesystem::path& target, bool replace = false);
    ProfileListResult ExportProfileAt(int index, const std::filesystem::path& target,
                                      bool replace = false);
    // Rewrites the profile from the default profile, keeping name, identifier and the
    // headset's custom equaliser.
    ProfileListResult ResetProfile();
    ProfileListResult ResetProfileAt(int index);

    int GetProfileCount();
    // The profile file of an entry; empty when there is no such entry.
    std::filesystem::path GetProfilePathAt(int index);

private:
    std::filesystem::path ListPath() const;
    std::filesystem::path ProfilePath(const std::string& identifier) const;
    // The list with only usable entries; a file that holds anything else is set aside and
    // rewritten without it unless `repair` is off. Nothing when there is no usable list.
    std::optional<Json::Value> LoadList(bool repair = true);
    bool IsNameTaken(const Json::Value& list, const std::string& name, int except) const;
    std::optional<std::string> NewIdentifier(const Json::Value& list);
    // Writes a profile file and then the list with the new entry; undone when the list fails.
    ProfileListResult AddProfile(Json::Value& list, Json::Value document, const std::string& name,
                                 bool selectNew);
    ProfileListResult CheckImport(const Json::Value& root);
    ProfileListResult CheckExportTarget(const std::filesystem::path& target, bool replace) const;
    void SetSelection(const Json::Value& list, int index);

    Clock clock_;
    std::filesystem::path dataFolder_;
    std::filesystem::path defaultProfilePath_;
    std::string currentIdentifier_;
    std::string lastIdentifier_;
    std::string lastProblem_;
    int selected_ = -1;
};
