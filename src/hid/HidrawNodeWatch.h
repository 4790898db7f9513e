#pragma once
// Watches one device folder for hidraw nodes that come, go or change owner or mode, so the
// caller can tell without listing whether anything may have changed. udev sets a node's owner
// and mode only after the kernel made it: a node that becomes openable is a change too.

#include <string>

#include "hid/FileDescriptor.h"

class HidrawNodeWatch {
public:
    explicit HidrawNodeWatch(std::string folder);

    const std::string& Folder() const { return folder; }
    // False when the folder could not be watched or has gone: nothing can be told then.
    bool Watching() const { return armed; }
    // Reads the events queued since the last call without waiting. True when one concerns a
    // hidraw node, events were lost, the folder went, or reading failed.
    bool Changed();
    // Readable while events wait to be read by Changed.
    int Descriptor() const { return inotify.Get(); }

private:
    std::string folder;
    FileDescriptor inotify;
    bool armed = false;
};
