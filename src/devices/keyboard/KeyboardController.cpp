#include "devices/keyboard/KeyboardController.h"

#include <algorithm>

#include "devices/keyboard/KeyboardCustomColours.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "lighting/LightingModes.h"
#include "platform/JsonFile.h"

namespace {

constexpr int kKeyboardFamily = 0;

}  // namespace

KeyboardController::KeyboardController(CCommandChannel& commandChannel,
                                       KeyboardLighting& keyboardLighting, IHidBackend* backend)
    : channel(commandChannel),
      lighting(keyboardLighting),
      router(commandChannel, settings, maps, &keyboardLighting),
      streamer(commandChannel) {
    cableLink = std::make_unique<KeyboardConsumerLink>(
        backend, [this](uint16_t value) { router.Handle(kCableLink, value); });
    receiverLink = std::make_unique<KeyboardConsumerLink>(
        backend, [this](uint16_t value) { router.Handle(kReceiverLink, value); });
}

KeyboardController::~KeyboardController() {
    streamer.Stop();
    cableLink->Close();
    receiverLink->Close();
}

bool KeyboardController::LoadModeNumbers(const std::filesystem::path& defaultLightFile) {
    return modes.Load(JsonFile::ReadJson(defaultLightFile), kKeyboardFamily);
}

void KeyboardController::SetProfile(CKeyboardProfiledata* document) {
    profile = document;
    if (profile != nullptr) {
        stages = profile->GetSystemStages();
    }
}

void KeyboardController::SetSystemStages(const KeyboardSystemStages& values) {
    stages = values;
    if (profile != nullptr) {
        profile->SetSystemStages(stages);
    }
}

std::vector<KeyFunction> AssignmentsOf(const std::vector<KeyListEntry>& keys, size_t macroCount) {
    std::vector<KeyFunction> functions;
    functions.reserve(keys.size());
    std::vector<uint8_t> slots;  // library index of each device macro slot
    for (const KeyListEntry& key : keys) {
        KeyFunction function = key.assignment;
        if (function.IsMacro()) {
            if (function.f1 >= macroCount) {
                function = key.defaultAssignment;
            } else {
                auto slot = std::find(slots.begin(), slots.end(), function.f1);
                if (slot == slots.end()) {
                    slot = slots.insert(slots.end(), function.f1);
                }
                function.f1 = static_cast<uint8_t>(slot - slots.begin());
            }
        }
        functions.push_back(function);
    }
    return functions;
}

int KeyboardController::ReadKeyTables() {
    return maps.ReadKeyTables(channel, profile != nullptr ? AssignmentsOf(profile->GetKeyList())
                                                          : std::vector<KeyFunction>{});
}

int KeyboardController::ReadSettings() {
    const KeyboardSettingsRead read = settings.ReadSettings(channel, modes, lighting.Lighting());
    lastReadSucceeded = read.read;
    if (!read.read) {
        // Nothing was learnt: the lighting, flags and profile stay as they are.
        return read.activeProfile;
    }
    if (lighting.ApplyLighting(read.lighting) &&
        read.lighting.mode == KeyboardMode::kCustomColours) {
        ReadCustomColours();
    }
    stages.Key6Flag = read.key6Flag;
    stages.WinFlag = read.winLock;
    stages.WFlag = read.wFlag;
    stages.PollingRate = read.pollingRate;
    if (profile != nullptr) {
        profile->SetSystemStages(stages);
        StoreInProfile(read.lighting);
        profile->Save();
    }
    return read.activeProfile;
}

int KeyboardController::OnReconnected(const std::function<void()>& reloadProfile) {
    if (router.ProfileChangePending()) {
        if (reloadProfile) {
            reloadProfile();
        }
        router.TakeProfileChange();
    }
    return ReadSettings();
}

void KeyboardController::StoreInProfile(const LightingState& state) {
    profile->SetLightInfo(ToLightInfo(state, profile->GetLightInfo()));
}

int KeyboardController::WriteSystemSettings(int profileNumber, uint8_t recordByte0) {
    return settings.WriteSystemSettings(channel, profileNumber, recordByte0, lighting.Lighting(),
                                        stages, modes);
}

KeyboardKeyUploadResult KeyboardController::UploadKeyTable(const std::vector<KeyListEntry>& keys,
                                                           size_t macroCount) {
    return ::UploadKeyTable(channel, maps, keys, macroCount, KeyboardKeyTableKind::First);
}

KeyboardKeyUploadResult KeyboardController::UploadKeyTableSecond(
    const std::vector<KeyListEntry>& keys, size_t macroCount) {
    return ::UploadKeyTable(channel, maps, keys, macroCount, KeyboardKeyTableKind::Second);
}

KeyboardKeyUploadResult KeyboardController::UploadStoredKeyTable(size_t macroCount) {
    const std::vector<KeyListEntry> keys =
        profile != nullptr ? profile->GetKeyList() : std::vector<KeyListEntry>{};
    return UploadKeyTable(keys, macroCount);
}

KeyboardKeyUploadResult KeyboardController::UploadStoredKeyTableSecond(size_t macroCount) {
    return UploadKeyTableSecond(secondKeys, macroCount);
}

bool KeyboardController::IsLinked() {
    return channel.IsOpen() && channel.IsWireless() && channel.QueryLink();
}

int KeyboardController::SetHostLighting(bool on) {
    if (!on || channel.IsWireless()) {
        return kCommandSuccess;
    }
    return channel.EnterHostLighting();
}

int KeyboardController::ReadCustomColours() {
    const LightingState state = lighting.Lighting();
    KeyboardFrame frame = lighting.CopyFrame();
    const int result = KeyboardCustomColours::Read(channel, maps, state.customPage, frame);
    if (result != kCommandSuccess) {
        return result;
    }
    std::vector<KeyColor> colours;
    colours.reserve(frame.size());
    for (size_t position = 0; position < frame.size(); ++position) {
        const LightValue& light = frame[position];
        lighting.SetLightValue(static_cast<int>(position), light);
        colours.push_back({light.red, light.green, light.blue, 0});
    }
    if (profile != nullptr) {
        profile->SetCustomLightColors(colours, state.customPage);
    }
    return WriteCustomColours();
}

int KeyboardController::WriteCustomColours() {
    const LightingState state = lighting.Lighting();
    if (state.mode != KeyboardMode::kCustomColours) {
        return kCommandSuccess;
    }
    return KeyboardCustomColours::Write(channel, maps, state.customPage, lighting.CopyFrame(),
                                        FrameScaling::ColoursOnly);
}

int KeyboardController::LoadAndWriteCustomColours(const std::vector<KeyColor>& colours) {
    const LightingState state = lighting.Lighting();
    KeyboardFrame frame = lighting.CopyFrame();
    for (size_t position = 0; position < frame.size() && position < colours.size(); ++position) {
        frame[position].red = colours[position].red;
        frame[position].green = colours[position].green;
        frame[position].blue = colours[position].blue;
        lighting.SetLightValue(static_cast<int>(position), frame[position]);
    }
    return KeyboardCustomColours::Write(channel, maps, state.customPage, frame,
                                        FrameScaling::ColoursOnly);
}

int KeyboardController::StoreCustomColours(const std::vector<KeyColor>& colours) {
    KeyboardFrame frame = lighting.CopyFrame();
    for (size_t position = 0; position < frame.size() && position < colours.size(); ++position) {
        frame[position].red = colours[position].red;
        frame[position].green = colours[position].green;
        frame[position].blue = colours[position].blue;
        lighting.SetLightValue(static_cast<int>(position), frame[position]);
    }
    if (profile != nullptr) {
        std::vector<KeyColor> stored;
        stored.reserve(frame.size());
        for (const LightValue& value : frame) {
            stored.push_back({value.red, value.green, value.blue, 0});
        }
        profile->SetCustomLightColors(stored, lighting.Lighting().customPage);
        profile->Save();
    }
    return WriteCustomColours();
}

bool KeyboardController::PaintCustomKey(int position, bool storeAndWrite) {
    const LightingState state = lighting.Lighting();
    if (state.mode != KeyboardMode::kCustomColours || position < 0 ||
        position >= kKeyboardLightCount) {
        return false;
    }
    LightValue light = lighting.CopyFrame()[static_cast<size_t>(position)];
    light.red = state.red;
    light.green = state.green;
    light.blue = state.blue;
    lighting.SetLightValue(position, light);
    if (!storeAndWrite) {
        return true;
    }
    const KeyboardFrame frame = lighting.CopyFrame();
    if (profile != nullptr) {
        std::vector<KeyColor> colours;
        colours.reserve(frame.size());
        for (const LightValue& value : frame) {
            colours.push_back({value.red, value.green, value.blue, 0});
        }
        profile->SetCustomLightColors(colours, state.customPage);
        profile->Save();
    }
    KeyboardCustomColours::Write(channel, maps, state.customPage, frame, FrameScaling::ColoursOnly);
    return true;
}

void KeyboardController::PresentFrame() {
    if (!KeyboardMode::IsHostDriven(lighting.Lighting().mode)) {
        return;
    }
    streamer.Start();
    streamer.Submit(BuildFrameBytes(lighting.CopyFrame(), maps.LedOfPosition()),
                    maps.SlotCount() * 3);
}

KeyboardConsumerLink* KeyboardController::LinkOf(int linkType) const {
    if (linkType == kCableLink) {
        return cableLink.get();
    }
    if (linkType == kReceiverLink) {
        return receiverLink.get();
    }
    return nullptr;
}

bool KeyboardController::OpenConsumerInterface(const std::string& path, int linkType) {
    KeyboardConsumerLink* link = LinkOf(linkType);
    return link != nullptr && link->Open(path);
}

bool KeyboardController::AttachConsumerInterface(CHidDevice& held, int linkType) {
    KeyboardConsumerLink* link = LinkOf(linkType);
    return link != nullptr && link->Attach(held);
}

void KeyboardController::CloseConsumerInterface(int linkType) {
    if (KeyboardConsumerLink* link = LinkOf(linkType)) {
        link->Close();
    }
}

bool KeyboardController::ConsumerInterfaceOpen(int linkType) const {
    const KeyboardConsumerLink* link = LinkOf(linkType);
    return link != nullptr && link->IsOpen();
}
