#pragma once
// Test programs forbid the real /sys and /dev: a hidraw access through them then aborts with a
// message, so no test reaches a real device by accident. Tests point MOSKERAL_SYSFS_ROOT and
// MOSKERAL_DEV_ROOT at fixture trees instead.

void ForbidRealHidRoots();
bool RealHidRootsForbidden();
