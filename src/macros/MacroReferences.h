#pragma once
// Keeps key assignments pointing at the right macros when a macro is deleted: assignments
// refer to a macro by its library index, so every later index moves down by one and
// assignments of the deleted macro fall back to the key's default.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "profiles/ProfileRecords.h"

// Rewrites the macro assignments of one key list; true when anything changed.
bool FixMacroReferences(std::vector<KeyListEntry>& keys, size_t deletedIndex);

// True when any key of the list plays the macro at `index`.
bool UsesMacro(const std::vector<KeyListEntry>& keys, size_t index);

struct ProfileReferenceFix {
    size_t profilesChanged = 0;
    size_t profilesFailed = 0;  // changed but could not be written
};

// The same rewrite on every profile of the device's profile list except `skipProfile` (the
// active one, which its owner rewrites itself; empty: none is skipped). Each changed profile
// is written back.
ProfileReferenceFix FixMacroReferencesInProfiles(const std::filesystem::path& dataFolder,
                                                 const std::filesystem::path& defaultProfile,
                                                 size_t deletedIndex,
                                                 const std::filesystem::path& skipProfile = {});
