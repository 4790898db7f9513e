#include "devices/keyboard/KeyboardKeyFlow.h"

#include <charconv>

#include "keys/KeyFunctionText.h"
#include "keys/KeyPositionTable.h"
#include "keys/KeyTableUpload.h"
#include "keys/KeyTables.h"
#include "lighting/LightingModes.h"
#include "macros/MacroUpload.h"

std::optional<KeyFunction> ProfileKey(CKeyboardProfiledata& profile, size_t position) {
    for (const KeyListEntry& key : profile.GetKeyList()) {
        if (key.keyIndex == position) {
            return key.assignment;
        }
    }
    return std::nullopt;
}

std::optional<size_t> FindKeyPosition(std::string_view name) {
    size_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (!name.empty() && error == std::errc() && end == name.data() + name.size()) {
        return number < kKeyboardEditedKeys ? std::optional<size_t>(number) : std::nullopt;
    }
    const auto row = FindReadableKey(name);
    if (!row) {
        return std::nullopt;
    }
    const KeyFunction wanted = KeyTable()[*row].function;
    const auto factory = KeyboardFactoryFunctions();
    for (size_t position = 0; position < kKeyboardEditedKeys && position < factory.size();
         ++position) {
        if (factory[position] == wanted && wanted != kNoFactoryKey) {
            return position;
        }
    }
    return std::nullopt;
}

std::string KeyPositionName(size_t position) {
    const auto factory = KeyboardFactoryFunctions();
    if (position >= factory.size() || factory[position] == kNoFactoryKey) {
        return {};
    }
    const auto row = FindKeyRow(factory[position]);
    return row ? ReadableKeyName(*row) : std::string();
}

bool SetProfileKey(CKeyboardProfiledata& profile, size_t position,
                   std::optional<KeyFunction> function) {
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    for (KeyListEntry& key : keys) {
        if (key.keyIndex == position) {
            key.assignment = function.value_or(key.defaultAssignment);
            profile.SetKeyList(keys);
            return true;
        }
    }
    return false;
}

bool ResetProfileKeys(CKeyboardProfiledata& profile) {
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    bool changed = false;
    for (KeyListEntry& key : keys) {
        changed = changed || key.assignment != key.defaultAssignment;
        key.assignment = key.defaultAssignment;
    }
    if (changed) {
        profile.SetKeyList(keys);
    }
    return changed;
}

bool ResetDanglingMacroKeys(CKeyboardProfiledata& profile, size_t macroCount) {
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    std::vector<KeyAssignment> assignments;
    assignments.reserve(keys.size());
    for (const KeyListEntry& key : keys) {
        assignments.push_back({key.assignment, key.defaultAssignment});
    }
    if (!ResetDanglingMacros(assignments, macroCount)) {
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].assignment = assignments[i].assignment;
    }
    profile.SetKeyList(keys);
    return true;
}

KeyboardFlowResult SendKeyAssignments(KeyboardController& controller, CKeyboardProfiledata& profile,
                                      size_t macroCount, const KeyboardFlowHooks& hooks) {
    KeyboardFlowResult outcome;
    outcome.macroResult = hooks.uploadMacros ? hooks.uploadMacros() : 0;
    if (outcome.macroResult != 0 && hooks.reportMacros) {
        hooks.reportMacros(outcome.macroResult);
    }
    // Macros that did not reach the keyboard hold the key table back: its keys would play
    // macros the keyboard never got.
    if (outcome.macroResult > 0 || outcome.macroResult == kMacroUploadTransferFailed) {
        outcome.failedStep = KeyboardFlowStep::kMacros;
        outcome.result = outcome.macroResult;
        return outcome;
    }
    const int sent = controller.UploadKeyTable(profile.GetKeyList(), macroCount).result;
    if (sent != kCommandSuccess) {
        outcome.failedStep = KeyboardFlowStep::kKeyTable;
        outcome.result = sent;
        return outcome;
    }
    if (!profile.Save()) {
        outcome.failedStep = KeyboardFlowStep::kSave;
        outcome.result = 0;
        return outcome;
    }
    if (hooks.refreshKeys) {
        hooks.refreshKeys();
    }
    return outcome;
}

KeyboardFlowResult ApplyProfileToKeyboard(KeyboardController& controller,
                                          CKeyboardProfiledata& profile, size_t macroCount,
                                          const KeyboardFlowHooks& hooks) {
    KeyboardFlowResult outcome;
    if (hooks.loadProfile && !hooks.loadProfile()) {
        outcome.failedStep = KeyboardFlowStep::kLoad;
        outcome.result = 0;
        return outcome;
    }
    controller.SetProfile(&profile);
    int written = controller.WriteSystemSettings(0, 0);
    if (written == kCommandSuccess &&
        controller.Lighting().Lighting().mode == KeyboardMode::kCustomColours) {
        written = controller.LoadAndWriteCustomColours(profile.GetCustomLightColors(
            controller.Lighting().Lighting().customPage, kKeyboardLightCount));
    }
    if (written != kCommandSuccess) {
        outcome.failedStep = KeyboardFlowStep::kSettings;
        outcome.result = written;
        return outcome;
    }
    return SendKeyAssignments(controller, profile, macroCount, hooks);
}
