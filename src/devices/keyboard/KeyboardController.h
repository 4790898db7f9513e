#pragma once
// The keyboard family's device logic, without any user interface: the command sequences of
// connection, settings, key tables, colour pages, battery and host lighting, the consumer
// interfaces with their synchronisation threads, and the streaming of host-driven frames. The
// Qt device object owns one and delegates to it; moskeralctl and the tests use it directly.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "devices/keyboard/KeyboardConsumerLink.h"
#include "devices/keyboard/KeyboardEventRouter.h"
#include "devices/keyboard/KeyboardFrameStreamer.h"
#include "devices/keyboard/KeyboardKeyMaps.h"
#include "devices/keyboard/KeyboardKeyUpload.h"
#include "devices/keyboard/KeyboardPowerQuery.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "lighting/BuiltInEffectList.h"
#include "lighting/KeyboardLighting.h"
#include "profiles/CKeyboardProfiledata.h"

// The functions of a key list by key position: what the keyboard was last sent for them. The
// key table numbers macros by device slot in order of first use, and plays a key whose macro
// is beyond the library (`macroCount`) as its default, so the list's macro references are
// turned into what the table holds.
std::vector<KeyFunction> AssignmentsOf(const std::vector<KeyListEntry>& keys,
                                       size_t macroCount = SIZE_MAX);

class KeyboardController {
public:
    // Link types of the two consumer interfaces (the device kinds of the cable and receiver).
    static constexpr int kCableLink = 1;
    static constexpr int kReceiverLink = 9;

    // `backend`: where the consumer interfaces are opened (null: the process-wide backends).
    KeyboardController(CCommandChannel& channel, KeyboardLighting& lighting,
                       IHidBackend* backend = nullptr);
    ~KeyboardController();
    KeyboardController(const KeyboardController&) = delete;
    KeyboardController& operator=(const KeyboardController&) = delete;

    // The keyboard's mode numbering from "default_light.json" (family 0); false when the file
    // does not give one, leaving the numbering as it was.
    bool LoadModeNumbers(const std::filesystem::path& defaultLightFile);
    // Where settings read from the keyboard are stored, and system settings come from. Without
    // one, they are held here only.
    void SetProfile(CKeyboardProfiledata* profile);
    // The sink must stay alive until both consumer interfaces are closed.
    void SetEventSink(IKeyboardEventSink* sink) { router.SetSink(sink); }

    // With a profile, its key list tells where reassigned keys are.
    int ReadKeyTables();
    // Reads the settings, applies them to the lighting (custom colours read when mode 19 is
    // set up) and takes the keyboard's system flags and polling rate; both are stored in the
    // profile and saved. When the keyboard could not be read nothing changes. Returns the active
    // profile number (the last one known after a failed read).
    int ReadSettings();
    // True when the last ReadSettings read the keyboard.
    bool LastReadSucceeded() const { return lastReadSucceeded; }
    // Writes the settings record from the lighting and system settings held; nothing before
    // the keyboard's record was read (kCommandNoAnswer).
    int WriteSystemSettings(int profile = 0, uint8_t recordByte0 = 0);

    KeyboardSystemStages SystemStages() const { return stages; }
    void SetSystemStages(const KeyboardSystemStages& values);

    KeyboardKeyUploadResult UploadKeyTable(const std::vector<KeyListEntry>& keys,
                                           size_t macroCount);
    KeyboardKeyUploadResult UploadKeyTableSecond(const std::vector<KeyListEntry>& keys,
                                                 size_t macroCount);
    // The first list as the profile stores it; the second as last given.
    KeyboardKeyUploadResult UploadStoredKeyTable(size_t macroCount);
    KeyboardKeyUploadResult UploadStoredKeyTableSecond(size_t macroCount);
    void SetSecondKeyList(std::vector<KeyListEntry> keys) { secondKeys = std::move(keys); }

    int QueryPower(bool paused, IKeyboardPowerSink& sink) {
        return ::QueryPower(channel, paused, sink);
    }
    bool IsLinked();
    // Switching host lighting on hands a keyboard on its cable the lights (the receiver does
    // not take the command).
    int SetHostLighting(bool on);

    // Custom colours of the lighting's custom page, mode 19 only for the writes.
    int ReadCustomColours();
    int WriteCustomColours();
    // The profile's colours (by key position) become the lights' and the page's. They are
    // written as they are: the keyboard applies its brightness itself, and a page scaled here
    // would be read back darker into the profile on the next mode set-up.
    int LoadAndWriteCustomColours(const std::vector<KeyColor>& colours);
    // The user's new custom colours (by key position): the lights take them; with a profile they
    // are kept in the lighting's custom group and the profile is saved; in mode 19 the page is
    // written (WriteCustomColours).
    int StoreCustomColours(const std::vector<KeyColor>& colours);
    // Mode 19: the key position takes the lighting's single colour. With `storeAndWrite` (the
    // lighting control has a custom slot selected) the page's colours go into the profile, the
    // profile is saved and the page written. False when nothing was painted.
    bool PaintCustomKey(int position, bool storeAndWrite);

    // The frame timer's output: in the host-driven modes the current frame goes to the streamer.
    void PresentFrame();
    KeyboardFrameStreamer& Streamer() { return streamer; }

    bool OpenConsumerInterface(const std::string& path, int linkType);
    // Reads the consumer interface the device object holds open, instead of opening another.
    bool AttachConsumerInterface(CHidDevice& held, int linkType);
    void CloseConsumerInterface(int linkType);
    bool ConsumerInterfaceOpen(int linkType) const;
    // After the keyboard reported a change: when it switched profile, `reloadProfile` runs
    // first (profile list, profile, key list); then the settings are read. Returns the active
    // profile number.
    int OnReconnected(const std::function<void()>& reloadProfile);
    // True (clearing it) when the keyboard switched profile since the last reconnection.
    bool TakeProfileChange() { return router.TakeProfileChange(); }
    KeyboardEventRouter& Events() { return router; }

    const KeyboardKeyMaps& Maps() const { return maps; }
    KeyboardKeyMaps& Maps() { return maps; }
    const KeyboardSettings& Settings() const { return settings; }
    const BuiltInEffectList& ModeNumbers() const { return modes; }
    CCommandChannel& Channel() { return channel; }
    KeyboardLighting& Lighting() { return lighting; }

private:
    KeyboardConsumerLink* LinkOf(int linkType) const;
    void StoreInProfile(const LightingState& state);

    CCommandChannel& channel;
    KeyboardLighting& lighting;
    CKeyboardProfiledata* profile = nullptr;
    BuiltInEffectList modes;
    KeyboardKeyMaps maps;
    KeyboardSettings settings;
    KeyboardSystemStages stages;
    bool lastReadSucceeded = false;
    std::vector<KeyListEntry> secondKeys;
    KeyboardEventRouter router;
    KeyboardFrameStreamer streamer;
    std::unique_ptr<KeyboardConsumerLink> cableLink;
    std::unique_ptr<KeyboardConsumerLink> receiverLink;
};
