#include "devices/keyboard/KeyboardPowerQuery.h"

int QueryPower(CCommandChannel& channel, bool paused, IKeyboardPowerSink& sink) {
    if (paused || !channel.QueryLink()) {
        return kCommandNoAnswer;
    }
    KeyboardStatusBlock status{};
    const int result = channel.ReadShort(status, 0);
    if (result != kCommandSuccess) {
        return result;
    }
    status[KeyboardLayout::kStatusLink] = channel.IsWireless() ? 1 : 0;
    sink.OnPowerStatus(status);
    return result;
}
