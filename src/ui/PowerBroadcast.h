#pragma once
// The main window's view of sleep and wake: the `suspended state` flag (1 while the system is
// awake, 0 from the sleep announcement to the wake), the light-control value the devices get
// at each, and the device messages that come in between. Those are held, not dropped, and
// handed back at wake reduced to what the device list holds by then, so no product is left
// half connected.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class PowerBroadcast {
public:
    // The window message and its two events.
    static constexpr unsigned kMessage = 536;
    static constexpr unsigned kSuspend = 4;
    static constexpr unsigned kResumeAutomatic = 18;

    // The light-control value to pass to the devices for `event`: 0 on the way to sleep, the
    // window's own `lightControl` at wake; nothing for any other event.
    std::optional<int> OnEvent(unsigned event, int lightControl);
    int SuspendedState() const { return suspendedState; }
    bool Asleep() const { return suspendedState == 0; }

    // Keeps an arrival (3090), loss (3091) or reachability (3331) message that came while
    // asleep; false when awake or for another message.
    bool Hold(unsigned message, int wParam, int lParam);

    struct Message {
        unsigned message = 0;
        int wParam = 0;
        int lParam = 0;
        bool operator==(const Message&) const = default;
    };
    // The held messages, emptied: per device list entry, a loss when one came, then an arrival
    // when the entry is connected now (`connected`), in the order the entries first showed up;
    // then the last reachability message of each family.
    std::vector<Message> TakeHeld(const std::function<bool(int index)>& connected);

private:
    int suspendedState = 1;
    std::vector<Message> held;
};
