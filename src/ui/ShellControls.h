#pragma once
// The settings window's control classes, registered with the control factory at start-up.

void RegisterShellControls();
