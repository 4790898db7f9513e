#include "profiles/ProfileListStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <set>
#include <system_error>
#include <thread>

#include "platform/JsonFile.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileSectionCheck.h"

using JsonAccess::Element;
using JsonAccess::Member;
using JsonAccess::Text;

namespace {

constexpr const char* kList = "profilelist";
constexpr const char* kSelect = "profileselect";
constexpr const char* kName = "profilename";
constexpr const char* kIdentifier = "profileUUID";

// Section members that only some device kinds have; one of them in an imported profile that
// this kind's default profile lacks marks a profile of another kind.
constexpr std::array kKindMembers = {
    "AudioLightInfo",      "CustomLightMode", "DPIStages",     "ReportStages",
    "CorrectInfo",         "SystemSetStages", "EQHzValueInfo", "CustomEQNameInfo",
    "CustomEQHzValueInfo", "KeyList",         "SystemStages",
};

bool SameText(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

bool IsBlank(const std::string& name) {
    return name.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Names are shown in one-line controls and printed on terminals: no control characters.
ProfileListResult CheckName(const std::string& name) {
    if (IsBlank(name)) {
        return ProfileListResult::NameBlank;
    }
    if (std::any_of(name.begin(), name.end(), IsControl)) {
        return ProfileListResult::NameInvalid;
    }
    return ProfileListResult::Ok;
}

// Identifiers name files in the data folder: nothing that could reach outside it.
bool IsSafeIdentifier(const std::string& identifier) {
    constexpr std::size_t kMaxLength = 128;
    return !identifier.empty() && identifier.size() <= kMaxLength && identifier != "." &&
           identifier != ".." &&
           identifier.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

Json::Value Entry(const std::string& name, const std::string& identifier) {
    Json::Value entry(Json::objectValue);
    entry[kName] = name;
    entry[kIdentifier] = identifier;
    entry["profileislink"] = 0;
    entry["profilelinkmame"] = "";
    return entry;
}

int EntryCount(const Json::Value& list) {
    return static_cast<int>(list[kList].size());
}

std::string NameAt(const Json::Value& list, int index) {
    return Text(Member(Element(list[kList], static_cast<std::size_t>(index)), kName));
}

std::string IdentifierAt(const Json::Value& list, int index) {
    return Text(Member(Element(list[kList], static_cast<std::size_t>(index)), kIdentifier));
}

Json::Value ObjectOrEmpty(Json::Value value) {
    return ProfileFile::IsUsableDocument(value) ? value : Json::Value(Json::objectValue);
}

}  // namespace

const char* ProfileListResultText(ProfileListResult result) {
    switch (result) {
        case ProfileListResult::NameTaken:
            return "another profile has this name";
        case ProfileListResult::Ok:
            return "done";
        case ProfileListResult::NameBlank:
            return "the name is blank";
        case ProfileListResult::NotFound:
            return "no such profile";
        case ProfileListResult::LimitReached:
            return "the device already has the most profiles it can keep";
        case ProfileListResult::LastProfile:
            return "the last profile cannot be deleted";
        case ProfileListResult::ImportUnreadable:
            return "the file cannot be read";
        case ProfileListResult::ImportTooLarge:
            return "the file is too large to be a profile";
        case ProfileListResult::ImportMalformed:
            return "the file is not a profile";
        case ProfileListResult::ImportWrongType:
            return "the file has settings of the wrong type";
        case ProfileListResult::ImportWrongKind:
            return "the file is a profile of another kind of device";
        case ProfileListResult::ProfileUnreadable:
            return "the profile cannot be read";
        case ProfileListResult::WriteFailed:
            return "the profile files cannot be written";
        case ProfileListResult::DefaultMissing:
            return "the default profile of this device cannot be read";
        case ProfileListResult::ImportOutOfRange:
            return "the file has a setting out of range";
        case ProfileListResult::NameInvalid:
            return "the name holds control characters";
        case ProfileListResult::ExportTargetExists:
            return "a file of that name exists already";
        case ProfileListResult::ExportTargetUnsafe:
            return "the target is not a plain file (a link, device or folder); nothing was "
                   "written";
    }
    return "unknown result";
}

CProfileListStore::CProfileListStore() : CProfileListStore(std::chrono::system_clock::now) {}

CProfileListStore::CProfileListStore(Clock clock) : clock_(std::move(clock)) {}

void CProfileListStore::SetPaths(const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& defaultProfilePath) {
    dataFolder_ = dataFolder;
    defaultProfilePath_ = defaultProfilePath;
}

std::filesystem::path CProfileListStore::ListPath() const {
    return dataFolder_ / kListFileName;
}

std::filesystem::path CProfileListStore::ProfilePath(const std::string& identifier) const {
    return dataFolder_ / (identifier + ".Json");
}

std::optional<Json::Value> CProfileListStore::LoadList(bool repair) {
    JsonReadResult read = JsonFile::ReadJsonFile(ListPath());
    if (read.status == JsonReadStatus::Missing || read.status == JsonReadStatus::Empty) {
        return std::nullopt;
    }
    if (read.status != JsonReadStatus::Ok || !Member(read.root, kList).isArray()) {
        if (repair) {
            JsonFile::SetAside(ListPath());
        }
        return std::nullopt;
    }
    Json::Value list = std::move(read.root);
    Json::Value kept(Json::arrayValue);
    std::set<std::string> identifiers;
    for (const Json::Value& entry : list[kList]) {
        const std::string identifier = Text(Member(entry, kIdentifier));
        if (Member(entry, kName).isString() && IsSafeIdentifier(identifier) &&
            identifiers.insert(identifier).second) {
            kept.append(entry);
        }
    }
    if (kept.size() != list[kList].size()) {
        // Entries that cannot be used are dropped, but only once the file holding them is safe.
        if (repair && JsonFile::SetAside(ListPath()).empty()) {
            return std::nullopt;
        }
        list[kList] = std::move(kept);
        if (repair) {
            JsonFile::WriteJson(ListPath(), list);
        }
    }
    return list;
}

void CProfileListStore::SetSelection(const Json::Value& list, int index) {
    selected_ = index;
    currentIdentifier_ = IdentifierAt(list, index);
}

ProfileListResult CProfileListStore::InitProfileList() {
    std::optional<Json::Value> list = LoadList();
    if (!list || EntryCount(*list) == 0) {
        Json::Value created(Json::objectValue);
        created[kList] = Json::Value(Json::arrayValue);
        const ProfileListResult added = AddProfile(
            created, ObjectOrEmpty(JsonFile::ReadJson(defaultProfilePath_)), "Profile1", true);
        if (added != ProfileListResult::Ok) {
            return added;
        }
        list = std::move(created);
    }
    const auto stored = JsonAccess::Integer(Member(*list, kSelect));
    const int index = stored >= 0 && stored < EntryCount(*list) ? static_cast<int>(stored) : 0;
    return SelectProfile(index);
}

ProfileListResult CProfileListStore::OpenProfileList() {
    const std::optional<Json::Value> list = LoadList(false);
    if (!list || EntryCount(*list) == 0) {
        return ProfileListResult::NotFound;
    }
    const auto stored = JsonAccess::Integer(Member(*list, kSelect));
    SetSelection(*list, stored >= 0 && stored < EntryCount(*list) ? static_cast<int>(stored) : 0);
    return ProfileListResult::Ok;
}

std::vector<ProfileEntry> CProfileListStore::Entries() {
    std::vector<ProfileEntry> entries;
    if (const std::optional<Json::Value> list = LoadList(false)) {
        for (int i = 0; i < EntryCount(*list); ++i) {
            entries.push_back({NameAt(*list, i), IdentifierAt(*list, i)});
        }
    }
    return entries;
}

int CProfileListStore::FindProfile(const std::string& name) {
    const std::vector<ProfileEntry> entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (SameText(entries[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ProfileListResult CProfileListStore::SelectProfile(int index) {
    std::optional<Json::Value> list = LoadList();
    if (!list || index < 0 || index >= EntryCount(*list)) {
        return ProfileListResult::NotFound;
    }
    // Selecting the stored selection again writes nothing.
    if (!(*list)[kSelect].isIntegral() || JsonAccess::Integer((*list)[kSelect]) != index) {
        (*list)[kSelect] = index;
        if (!JsonFile::WriteJson(ListPath(), *list)) {
            return ProfileListResult::WriteFailed;
        }
    }
    SetSelection(*list, index);
    return ProfileListResult::Ok;
}

bool CProfileListStore::IsNameTaken(const Json::Value& list, const std::string& name,
                                    int except) const {
    for (int i = 0; i < EntryCount(list); ++i) {
        if (i != except && SameText(NameAt(list, i), name)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> CProfileListStore::NewIdentifier(const Json::Value& list) {
    // The clock gives milliseconds; a stamp already in use waits for the next one.
    constexpr int kAttempts = 2000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string identifier = JsonFile::MakeTimeStamp(clock_());
        bool used = identifier == lastIdentifier_;
        for (int i = 0; i < EntryCount(list) && !used; ++i) {
            used = IdentifierAt(list, i) == identifier;
        }
        std::error_code error;
        if (!used && !std::filesystem::exists(ProfilePath(identifier), error) && !error) {
            lastIdentifier_ = identifier;
            return identifier;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

ProfileListResult CProfileListStore::AddProfile(Json::Value& list, Json::Value document,
                                                const std::string& name, bool selectNew) {
    const std::optional<std::string> identifier = NewIdentifier(list);
    if (!identifier) {
        return ProfileListResult::WriteFailed;
    }
    const std::filesystem::path profilePath = ProfilePath(*identifier);
    document[kName] = name;
    document[kIdentifier] = *identifier;
    if (!JsonFile::WriteJson(profilePath, document)) {
        return ProfileListResult::WriteFailed;
    }
    Json::Value changed = list;
    changed[kList].append(Entry(name, *identifier));
    if (selectNew) {
        changed[kSelect] = EntryCount(changed) - 1;
    }
    if (!JsonFile::WriteJson(ListPath(), changed)) {
        std::error_code error;
        std::filesystem::remove(profilePath, error);
        return ProfileListResult::WriteFailed;
    }
    list = std::move(changed);
    return ProfileListResult::Ok;
}

ProfileListResult CProfileListStore::NewProfile() {
    std::optional<Json::Value> list = LoadList();
    if (!list) {
        return ProfileListResult::NotFound;
    }
    if (static_cast<std::size_t>(EntryCount(*list)) >= kMaxProfiles) {
        return ProfileListResult::LimitReached;
    }
    std::string name;
    int n = 1;
    do {
        name = "profile" + std::to_string(n++);
    } while (IsNameTaken(*list, name, -1));
    return AddProfile(*list, ObjectOrEmpty(JsonFile::ReadJson(defaultProfilePath_)), name, true);
}

ProfileListResult CProfileListStore::NewProfile(const std::string& name) {
    if (const ProfileListResult checked = CheckName(name); checked != ProfileListResult::Ok) {
        return checked;
    }
    std::optional<Json::Value> list = LoadList();
    if (!list) {
        return ProfileListResult::NotFound;
    }
    if (static_cast<std::size_t>(EntryCount(*list)) >= kMaxProfiles) {
        return ProfileListResult::LimitReached;
    }
    if (IsNameTaken(*list, name, -1)) {
        return ProfileListResult::NameTaken;
    }
    return AddProfile(*list, ObjectOrEmpty(JsonFile::ReadJson(defaultProfilePath_)), name, true);
}

ProfileListResult CProfileListStore::DeleteProfile() {
    return DeleteProfileAt(selected_);
}

ProfileListResult CProfileListStore::DeleteProfileAt(int index) {
    std::optional<Json::Value> list = LoadList();
    if (!list || index < 0 || index >= EntryCount(*list)) {
        return ProfileListResult::NotFound;
    }
    if (EntryCount(*list) <= 1) {
        return ProfileListResult::LastProfile;
    }
    int selection = std::clamp(selected_, 0, EntryCount(*list) - 1);
    if (index == selection) {
        selection = index == 0 ? 0 : index - 1;
    } else if (index < selection) {
        --selection;
    }
    const std::filesystem::path profilePath = ProfilePath(IdentifierAt(*list, index));
    Json::Value removed;
    (*list)[kList].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    (*list)[kSelect] = selection;
    // The list is written first: a list naming a deleted file would lose that profile.
    if (!JsonFile::WriteJson(ListPath(), *list)) {
        return ProfileListResult::WriteFailed;
    }
    std::error_code error;
    std::filesystem::remove(profilePath, error);
    SetSelection(*list, selection);
    return ProfileListResult::Ok;
}

ProfileListResult CProfileListStore::CopyProfile() {
    return CopyProfileAt(selected_);
}

ProfileListResult CProfileListStore::CopyProfileAt(int index) {
    std::optional<Json::Value> list = LoadList();
    if (!list || index < 0 || index >= EntryCount(*list)) {
        return ProfileListResult::NotFound;
    }
    if (static_cast<std::size_t>(EntryCount(*list)) >= kMaxProfiles) {
        return ProfileListResult::LimitReached;
    }
    std::string name = NameAt(*list, index) + " copy";
    while (IsNameTaken(*list, name, -1)) {
        name += " copy";
    }
    Json::Value source = ObjectOrEmpty(JsonFile::ReadJson(ProfilePath(IdentifierAt(*list, index))));
    return AddProfile(*list, std::move(source), name, false);
}

ProfileListResult CProfileListStore::RenameProfile(const std::string& name) {
    return RenameProfileAt(selected_, name);
}

ProfileListResult CProfileListStore::RenameProfileAt(int index, const std::string& name) {
    std::optional<Json::Value> list = LoadList();
    if (!list || index < 0 || index >= EntryCount(*list)) {
        return ProfileListResult::NotFound;
    }
    if (const ProfileListResult checked = CheckName(name); checked != ProfileListResult::Ok) {
        return checked;
    }
    if (IsNameTaken(*list, name, index)) {
        return ProfileListResult::NameTaken;
    }
    (*list)[kList][index][kName] = name;
    if (!JsonFile::WriteJson(ListPath(), *list)) {
        return ProfileListResult::WriteFailed;
    }
    // A profile file without usable content keeps it; loading it sets it aside.
    const std::filesystem::path profilePath = ProfilePath(IdentifierAt(*list, index));
    JsonReadResult profile = JsonFile::ReadJsonFile(profilePath);
    if (profile.status == JsonReadStatus::Ok && ProfileFile::IsUsableDocument(profile.root)) {
        profile.root[kName] = name;
        if (!JsonFile::WriteJson(profilePath, profile.root)) {
            return ProfileListResult::WriteFailed;
        }
    }
    return ProfileListResult::Ok;
}

ProfileListResult CProfileListStore::CheckImport(const Json::Value& root) {
    if (!root.isObject() || !Member(root, kName).isString() ||
        !Member(root, kIdentifier).isString()) {
        return ProfileListResult::ImportMalformed;
    }
    const Json::Value& section = Element(Member(root, "Device"), 0);
    if (!section.isObject()) {
        return ProfileListResult::ImportMalformed;
    }
    const Json::Value defaults =
        Element(Member(JsonFile::ReadJson(defaultProfilePath_), "Device"), 0);
    if (!defaults.isObject()) {
        return ProfileListResult::DefaultMissing;
    }
    bool sharesMember = false;
    for (const auto& name : section.getMemberNames()) {
        if (!defaults.isMember(name)) {
            const bool ofAnotherKind =
                std::find(kKindMembers.begin(), kKindMembers.end(), name) != kKindMembers.end();
            if (ofAnotherKind) {
                return ProfileListResult::ImportWrongKind;
            }
            continue;
        }
        sharesMember = true;
    }
    const Json::Value& keys = Member(section, "KeyList");
    const Json::Value& defaultKeys = Member(defaults, "KeyList");
    if (!sharesMember ||
        (keys.isArray() && defaultKeys.isArray() && keys.size() != defaultKeys.size())) {
        return ProfileListResult::ImportWrongKind;
    }
    const SectionProblem problem = CheckSection(section, defaults);
    lastProblem_ = problem.detail;
    switch (problem.kind) {
        case SectionProblem::Kind::None:
            return ProfileListResult::Ok;
        case SectionProblem::Kind::WrongType:
            return ProfileListResult::ImportWrongType;
        case SectionProblem::Kind::OutOfRange:
            return ProfileListResult::ImportOutOfRange;
    }
    return ProfileListResult::ImportMalformed;
}

ProfileListResult CProfileListStore::ImportProfile(const std::filesystem::path& source) {
    lastProblem_.clear();
    std::optional<Json::Value> list = LoadList();
    if (!list) {
        return ProfileListResult::NotFound;
    }
    if (static_cast<std::size_t>(EntryCount(*list)) >= kMaxProfiles) {
        return ProfileListResult::LimitReached;
    }
    JsonReadResult read = JsonFile::ReadJsonFile(source, kMaxImportBytes);
    switch (read.status) {
        case JsonReadStatus::Ok:
            break;
        case JsonReadStatus::TooLarge:
            return ProfileListResult::ImportTooLarge;
        case JsonReadStatus::Malformed:
        case JsonReadStatus::Empty:
            return ProfileListResult::ImportMalformed;
        case JsonReadStatus::Missing:
        case JsonReadStatus::Unreadable:
            return ProfileListResult::ImportUnreadable;
    }
    if (const ProfileListResult checked = CheckImport(read.root);
        checked != ProfileListResult::Ok) {
        return checked;
    }
    // The name comes from the file's name, which may hold anything a file name can.
    std::string name = JsonFile::FileTitle(source);
    std::replace_if(name.begin(), name.end(), IsControl, '_');
    if (IsBlank(name)) {
        name = "Imported";
    }
    for (int k = 1; IsNameTaken(*list, name, -1); ++k) {
        name += "(" + std::to_string(k) + ")";
    }
    return AddProfile(*list, std::move(read.root), name, false);
}

ProfileListResult CProfileListStore::ExportProfile(const std::filesystem::path& target,
                                                   bool replace) {
    return ExportProfileAt(selected_, target, replace);
}

ProfileListResult CProfileListStore::CheckExportTarget(const std::filesystem::path& target,
                                                       bool replace) const {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        return errno == ENOENT ? ProfileListResult::Ok : ProfileListResult::WriteFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        return ProfileListResult::ExportTargetUnsafe;
    }
    // The list and the profiles of this folder are not the user's to replace by an export.
    std::error_code error;
    if (std::filesystem::equivalent(target.parent_path().empty() ? "." : target.parent_path(),
                                    dataFolder_, error)) {
        return ProfileListResult::ExportTargetUnsafe;
    }
    return replace ? ProfileListResult::Ok : ProfileListResult::ExportTargetExists;
}

ProfileListResult CProfileListStore::ExportProfileAt(int index, const std::filesystem::path& target,
                                                     bool replace) {
    const std::filesystem::path profilePath = GetProfilePathAt(index);
    if (profilePath.empty()) {
        return ProfileListResult::NotFound;
    }
    if (const ProfileListResult checked = CheckExportTarget(target, replace);
        checked != ProfileListResult::Ok) {
        return checked;
    }
    const Json::Value profile = JsonFile::ReadJson(profilePath);
    if (!ProfileFile::IsUsableDocument(profile)) {
        return ProfileListResult::ProfileUnreadable;
    }
    // Written beside the target and renamed: a link put there meanwhile is replaced, never
    // written through, and without `replace` nothing that appeared meanwhile is replaced.
    const bool written =
        replace ? JsonFile::WriteJson(target, profile) : JsonFile::WriteNewJson(target, profile);
    if (written) {
        return ProfileListResult::Ok;
    }
    std::error_code error;
    return !replace && std::filesystem::exists(std::filesystem::symlink_status(target, error))
               ? ProfileListResult::ExportTargetExists
               : ProfileListResult::WriteFailed;
}

ProfileListResult CProfileListStore::ResetProfile() {
    return ResetProfileAt(selected_);
}

ProfileListResult CProfileListStore::ResetProfileAt(int index) {
    std::optional<Json::Value> list = LoadList();
    if (!list || index < 0 || index >= EntryCount(*list)) {
        return ProfileListResult::NotFound;
    }
    Json::Value reset = JsonFile::ReadJson(defaultProfilePath_);
    if (!Element(Member(reset, "Device"), 0).isObject()) {
        return ProfileListResult::DefaultMissing;
    }
    const std::string identifier = IdentifierAt(*list, index);
    reset[kName] = NameAt(*list, index);
    reset[kIdentifier] = identifier;
    // The headset's custom equaliser is the user's own work and survives a reset.
    const Json::Value current = JsonFile::ReadJson(ProfilePath(identifier));
    const Json::Value& currentSection = Element(Member(current, "Device"), 0);
    for (const char* kept : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
        const Json::Value& value = Member(currentSection, kept);
        if (!value.isNull()) {
            reset["Device"][0][kept] = value;
        }
    }
    return JsonFile::WriteJson(ProfilePath(identifier), reset) ? ProfileListResult::Ok
                                                               : ProfileListResult::WriteFailed;
}

int CProfileListStore::GetProfileCount() {
    const std::optional<Json::Value> list = LoadList(false);
    return list ? EntryCount(*list) : 0;
}

std::filesystem::path CProfileListStore::GetProfilePathAt(int index) {
    const std::optional<Json::Value> list = LoadList(false);
    if (!list || index < 0 || index >= EntryCount(*list)) {
        return {};
    }
    return ProfilePath(IdentifierAt(*list, index));
}
