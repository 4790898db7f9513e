#pragma once
// The mouse and the mouse pad as moskeralctl sees them (--family mouse, --family MousePad): the
// command channel opened as for every command, and the device logic the program uses, with the
// device's own settings read so that a write keeps what it does not change.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "CtlCommand.h"
#include "devices/mouse/MouseController.h"
#include "devices/mouse/MousePadController.h"

bool IsMouseFamily(const CtlContext& context);
bool IsMousePadFamily(const CtlContext& context);
// --family HD (or headset): the headset, whose lighting block is laid out as the pad's.
bool IsHeadsetFamily(const CtlContext& context);

struct CtlMouse {
    CCommandChannel channel;
    std::optional<MouseController> controller;
};
// Opens the mouse, reads its information, key table and configuration block and adopts its
// settings. kExitOk or the exit status, with the reason written to the error stream.
int OpenMouse(CtlContext& context, CtlMouse& mouse);

struct CtlMousePad {
    CCommandChannel channel;
    std::optional<MousePadController> controller;
};
int OpenMousePad(CtlContext& context, CtlMousePad& pad);

// The "--name value" pairs after the sub-command word (args[1] on), each name one of `known`;
// false (reported with `usage`) for an unknown name or a missing value.
bool ParseNamedOptions(CtlContext& context, const char* usage,
                       std::initializer_list<const char*> known,
                       std::map<std::string, std::string>& options);
// A decimal number within low … high.
std::optional<int> CtlNumber(const std::string& text, int low, int high);

// The family handlers of the shared commands.
int MouseInfo(CtlContext& context);
int MouseSettings(CtlContext& context);
int MousePadLighting(CtlContext& context);
int MouseKeys(CtlContext& context);
