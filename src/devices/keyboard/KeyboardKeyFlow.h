#pragma once
// What the keyboard page and moskeralctl do with key assignments and profiles: find a key by the
// name the page shows, change one key of the profile's key list, send the key list, and apply a
// whole profile to the keyboard. The steps that belong to other parts of the program (reloading
// the page, the macro upload, showing its messages) come in as hooks, so every caller runs the
// same order against the keyboard it was given.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "devices/keyboard/KeyboardController.h"
#include "keys/KeyFunction.h"

// The key position (0-125) of a number or of the readable name of the key's factory function
// ("esc", "f5", "a"), compared case-insensitively.
std::optional<size_t> FindKeyPosition(std::string_view name);
// The readable name of a key position's factory key; empty when it has none.
std::string KeyPositionName(size_t position);

// Sets one key of the profile's key list (nullopt: its factory function) and stores the list in
// the profile; false when the list has no such key.
bool SetProfileKey(CKeyboardProfiledata& profile, size_t position,
                   std::optional<KeyFunction> function);
// The function the profile gives a key position, if it lists it.
std::optional<KeyFunction> ProfileKey(CKeyboardProfiledata& profile, size_t position);
// Every key back to its factory function; true when any changed.
bool ResetProfileKeys(CKeyboardProfiledata& profile);

// Keys assigned to a macro beyond the library fall back to their factory function, and the list
// is stored in the profile; true when any key changed.
bool ResetDanglingMacroKeys(CKeyboardProfiledata& profile, size_t macroCount);

struct KeyboardFlowHooks {
    // The macro upload: 0 sent or nothing to send, N > 0 the macros are N too large, -1 no
    // memory for them, -2 the keyboard did not take them. Without a hook there is nothing to
    // send.
    std::function<int()> uploadMacros;
    // Shows the message for a non-zero macro result; runs before the key table is sent.
    std::function<void(int macroResult)> reportMacros;
    // Reloads the profile document and the lighting it holds; false stops the flow.
    std::function<bool()> loadProfile;
    // Refreshes the key display after the profile was saved.
    std::function<void()> refreshKeys;
};

enum class KeyboardFlowStep { kDone, kLoad, kSettings, kMacros, kKeyTable, kSave };

struct KeyboardFlowResult {
    KeyboardFlowStep failedStep = KeyboardFlowStep::kDone;
    int result = 1;       // the failing step's result code
    int macroResult = 0;  // what the macro upload returned

    bool Ok() const { return failedStep == KeyboardFlowStep::kDone; }
};

// Save and send: macros, their message, the key table, the profile saved, the display refreshed.
// A too-large macro set, or one the keyboard did not take, stops before the key table.
KeyboardFlowResult SendKeyAssignments(KeyboardController& controller, CKeyboardProfiledata& profile,
                                      size_t macroCount, const KeyboardFlowHooks& hooks);

// Applies the profile document's content to the keyboard: load, settings record (and the custom
// colours in the custom-colour mode), then as SendKeyAssignments. Each step runs only when the
// one before it succeeded.
KeyboardFlowResult ApplyProfileToKeyboard(KeyboardController& controller,
                                          CKeyboardProfiledata& profile, size_t macroCount,
                                          const KeyboardFlowHooks& hooks);
