#include "macros/MacroReferences.h"

#include <algorithm>

#include "profiles/CBasicProfiledata.h"
#include "profiles/ProfileListStore.h"

bool FixMacroReferences(std::vector<KeyListEntry>& keys, size_t deletedIndex) {
    bool changed = false;
    for (KeyListEntry& key : keys) {
        if (!key.assignment.IsMacro()) {
            continue;
        }
        if (key.assignment.f1 == deletedIndex) {
            key.assignment = key.defaultAssignment;
            changed = true;
        } else if (key.assignment.f1 > deletedIndex) {
            --key.assignment.f1;
            changed = true;
        }
    }
    return changed;
}

bool UsesMacro(const std::vector<KeyListEntry>& keys, size_t index) {
    return std::any_of(keys.begin(), keys.end(), [&](const KeyListEntry& key) {
        return key.assignment.IsMacro() && key.assignment.f1 == index;
    });
}

ProfileReferenceFix FixMacroReferencesInProfiles(const std::filesystem::path& dataFolder,
                                                 const std::filesystem::path& defaultProfile,
                                                 size_t deletedIndex,
                                                 const std::filesystem::path& skipProfile) {
    ProfileReferenceFix fix;
    CProfileListStore list;
    list.SetPaths(dataFolder, defaultProfile);
    if (list.InitProfileList() != ProfileListResult::Ok) {
        return fix;
    }
    const int count = list.GetProfileCount();
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = list.GetProfilePathAt(i);
        if (path.empty() || (!skipProfile.empty() && path == skipProfile)) {
            continue;
        }
        CBasicProfiledata profile;
        profile.SetDefaultProfilePath(defaultProfile);
        profile.SetProfilePath(path);
        profile.LoadSection(path);
        std::vector<KeyListEntry> keys = profile.GetKeyList();
        if (!FixMacroReferences(keys, deletedIndex)) {
            continue;
        }
        profile.SetKeyList(keys);
        if (profile.Save()) {
            ++fix.profilesChanged;
        } else {
            ++fix.profilesFailed;
        }
    }
    return fix;
}
