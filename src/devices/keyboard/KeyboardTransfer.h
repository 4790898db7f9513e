#pragma once
// One write to the keyboard wrapped in BeginTransfer ... EndTransfer, reported as a whole: a
// sequence the keyboard did not open or close is not a success even when the write answered.

#include "protocol/CCommandChannel.h"

// The first failing result of the three commands, else kCommandSuccess; kCommandNoAnswer with
// nothing sent while the channel is closed.
template <typename Write>
int WriteInTransfer(CCommandChannel& channel, Write write) {
    if (!channel.IsOpen()) {
        return kCommandNoAnswer;
    }
    const int begun = channel.BeginTransfer();
    const int written = write();
    const int ended = channel.EndTransfer();
    for (const int result : {begun, written, ended}) {
        if (result != kCommandSuccess) {
            return result;
        }
    }
    return kCommandSuccess;
}
