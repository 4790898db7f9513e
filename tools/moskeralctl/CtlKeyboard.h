#pragma once
// The keyboard as the keyboard commands of moskeralctl see it: its command channel opened as
// for every command, and the same device logic the program uses, with its tables and settings
// read.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CtlCommand.h"
#include "devices/keyboard/KeyboardController.h"
#include "devices/keyboard/KeyboardKeyFlow.h"
#include "lighting/LightEffectItems.h"
#include "lighting/TickSource.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/ProfileListStore.h"

struct CtlKeyboard {
    CCommandChannel channel;
    SystemTickSource ticks;
    KeyboardLighting lighting{ticks};
    KeyboardController controller{channel, lighting};
};

// Opens the keyboard, loads the mode numbering, reads its key tables and settings. Without a
// profile the polling rate is taken from the keyboard, so a write keeps it. kExitOk or the exit
// status, with the reason written to the error stream.
int OpenKeyboard(CtlContext& context, CtlKeyboard& keyboard);

// Reads the settings again; false when the keyboard could not be read (nothing changed).
bool RefreshKeyboardSettings(CtlKeyboard& keyboard);

// A `get|set` command on the keyboard's settings record: opens the keyboard; for "set", lets
// `applyOptions` change what it keeps (false: bad options, already reported), writes the record
// and reads it back; then `print` shows the result. Returns the exit status.
int RunSettingsRecordCommand(CtlContext& context, const char* usage,
                             const std::function<bool(CtlKeyboard&)>& applyOptions,
                             const std::function<void(CtlKeyboard&)>& print);

// The mode's name in the mode list ("wave" for "light_mode_wave"), or empty.
std::string ModeName(const BuiltInEffectList& modes, int mode);

// The names of the user's own light effects, from the keyboard's light library.
std::vector<std::string> KeyboardUserEffects();
// The effect numbers of the built-in list and those user effects.
LightEffectItems KeyboardEffectItems(const BuiltInEffectList& modes,
                                     const std::vector<std::string>& userEffects);
// An effect number's name: the built-in effect's as ModeName gives it, a user effect's own, or
// empty.
std::string EffectName(const BuiltInEffectList& modes, const std::vector<std::string>& userEffects,
                       int number);

// The keyboard's selected profile in the user's data folder, opened as the window opens it.
struct CtlKeyboardProfile {
    CProfileListStore list;
    CKeyboardProfiledata document;
};

// Loads the list and its selected profile (after selecting the entry `name`, when given).
// kExitOk or the exit status, with the reason written to the error stream.
int OpenKeyboardProfile(CtlContext& context, CtlKeyboardProfile& profile,
                        const std::string& name = {});

// The number of macros in the keyboard's macro library.
size_t KeyboardMacroCount();

// The macro upload of a save-and-send, as the window runs it: the macros the profile's keys
// play, from the keyboard's library, in the slot order the key table uses.
std::function<int()> KeyboardMacroUpload(CtlKeyboard& keyboard, CKeyboardProfiledata& profile);

// kExitOk for a flow that ran to its end; else the failing step is reported.
int ReportKeyboardFlow(CtlContext& context, const KeyboardFlowResult& result);

// `profile select NAME` for the keyboard: selects the profile and applies it to the keyboard
// (lighting, settings, key table) as the window does. Nothing changes when no keyboard answers.
int SelectAndApplyKeyboardProfile(CtlContext& context, const std::string& name);
