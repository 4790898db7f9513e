#pragma once
// What the mouse's buttons do, as the profile's key list holds it (indexed by button number),
// and the one rule a change must keep: some button still gives the primary click, or the user
// could no longer click at all.

#include <cstddef>
#include <vector>

#include "keys/KeyFunction.h"
#include "profiles/ProfileRecords.h"

class MouseController;

enum class MouseButtonChange {
    kDone,
    kUnknownButton,
    // The button is the last one that gives the primary click: refused, nothing changed.
    kLastPrimaryClick,
};

bool IsPrimaryClick(KeyFunction function);

// Button `button` of `buttons` does `function` from now on, unless that takes the primary click
// away from the last button that gives it.
MouseButtonChange SetMouseButton(std::vector<KeyListEntry>& buttons, size_t button,
                                 KeyFunction function);

// The buttons as the mouse's key table holds them (read by the controller's first read), with
// their factory functions as defaults; a button the table does not hold keeps its factory
// function.
std::vector<KeyListEntry> MouseButtonsOnDevice(const MouseController& controller);
