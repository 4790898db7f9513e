#pragma once
// What the keyboard's own events do on the plain side, on the synchronisation thread that read
// them: a profile change is remembered for the next reconnection, the active profile and the
// on-device setting go into the settings, key presses reach the reactive lighting; then the
// event goes to the sink, which the Qt side implements by posting it to the UI thread.

#include <atomic>
#include <cstdint>

#include "devices/keyboard/KeyboardEvents.h"

class CCommandChannel;
class KeyboardKeyMaps;
class KeyboardLighting;
class KeyboardSettings;

class IKeyboardEventSink {
public:
    virtual ~IKeyboardEventSink() = default;
    // Called on a synchronisation thread; `linkType` is 1 (cable) or 9 (receiver). Settings and
    // profile changes ask for a reconnection (OnReconnected soon after); profile events for a
    // page refresh; key events for the key preview.
    virtual void OnKeyboardEvent(int linkType, const KeyboardEvent& event) = 0;
};

class KeyboardEventRouter {
public:
    // The value the pending profile flag holds while a change is waiting.
    static constexpr int kPendingProfile = 0x0402;

    KeyboardEventRouter(CCommandChannel& channel, KeyboardSettings& settings,
                        const KeyboardKeyMaps& maps, KeyboardLighting* lighting);

    void SetSink(IKeyboardEventSink* eventSink) { sink.store(eventSink); }
    void Handle(int linkType, uint16_t value);

    bool ProfileChangePending() const { return pendingProfile.load() == kPendingProfile; }
    // True, clearing the flag, when a profile change was waiting.
    bool TakeProfileChange() { return pendingProfile.exchange(0) == kPendingProfile; }
    // Reports of 0x0404 count to 3 and start again.
    int CountedReports() const { return counted.load(); }

private:
    CCommandChannel& channel;
    KeyboardSettings& settings;
    const KeyboardKeyMaps& maps;
    KeyboardLighting* lighting;
    std::atomic<IKeyboardEventSink*> sink{nullptr};
    std::atomic<int> pendingProfile{0};
    std::atomic<int> counted{0};
};
