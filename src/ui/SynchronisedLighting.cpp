#include "ui/SynchronisedLighting.h"

#include <chrono>
#include <condition_variable>

#include "devices/headset/ui/COstrevanRI6533Device.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "devices/mouse/ui/COstrevanPeripheralDevice.h"
#include "hid/UsbDeviceTables.h"
#include "lighting/ui/CLightControlUI.h"
#include "platform/DebugLog.h"

namespace {

constexpr auto kPass = std::chrono::milliseconds(1);
constexpr auto kIdle = std::chrono::milliseconds(1000);

bool IsConnected(COstrevanUSBDevice& device) {
    return device.Channel().Wired().IsOpen() || device.Channel().Receiver().IsOpen();
}

int FamilyRank(int kind) {
    switch (kind) {
        case kKindKeyboard:
        case kKindKeyboardReceiver:
            return 0;
        case kKindMouse:
        case kKindMouseReceiver:
            return 1;
        case kKindMousePad:
            return 2;
        default:
            return 3;
    }
}

uint32_t NowMs() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

bool SynchronisedLighting::CopyToAll(COstrevanUSBDevice& selected,
                                     const std::vector<COstrevanUSBDevice*>& all) {
    const LightingState chosen = selected.Lighting();
    const auto effect = SyncEffectOf(selected.DeviceKind(), chosen.mode);
    if (!effect) {
        return false;
    }
    SyncLightSettings next;
    next.effect = *effect;
    next.brightness = chosen.brightness;
    next.speed = chosen.speed;
    next.direction = chosen.direction;
    next.colourCycle = chosen.multiColour;
    next.red = chosen.red;
    next.green = chosen.green;
    next.blue = chosen.blue;
    std::vector<COstrevanUSBDevice*> taking;
    for (int rank = 0; rank < 4; ++rank) {
        for (COstrevanUSBDevice* device : all) {
            if (FamilyRank(device->DeviceKind()) != rank || !IsConnected(*device)) {
                continue;
            }
            const auto mode = EffectOfSync(device->DeviceKind(), *effect);
            if (!mode) {
                continue;
            }
            LightingState state = chosen;
            state.mode = *mode;
            // Each family's own change stores the record in its profile before applying it;
            // applying the stored profile alone would bring the old effect back.
            if (auto* keyboard = dynamic_cast<COstrevanKeyboardDevice*>(device)) {
                keyboard->ChangeLighting(state);
                keyboard->LightingPanel().Show(keyboard->LightingEngine().Lighting());
            } else if (auto* peripheral = dynamic_cast<COstrevanPeripheralDevice*>(device)) {
                peripheral->ChangeLighting(state);
                peripheral->RefreshPage();
            } else if (auto* headset = dynamic_cast<COstrevanRI6533Device*>(device)) {
                headset->ChangeLighting(state);
            } else {
                continue;
            }
            // Only now: storing and sending the lighting clears the flag, as any change of a
            // device's own lighting does, so setting it first would end the sync at once.
            device->Channel().SetSyncFlag(true);
            taking.push_back(device);
        }
    }
    std::lock_guard guard(lock);
    settings = next;
    settingsChanged = true;
    devices = std::move(taking);
    return true;
}

void SynchronisedLighting::StopAll() {
    for (COstrevanUSBDevice* device : Taking()) {
        device->Channel().SetSyncFlag(false);
        device->ResendLighting();
    }
}

std::vector<COstrevanUSBDevice*> SynchronisedLighting::Taking() const {
    std::vector<COstrevanUSBDevice*> result;
    std::lock_guard guard(lock);
    for (COstrevanUSBDevice* device : devices) {
        if (device->Channel().SyncFlag() && IsConnected(*device)) {
            result.push_back(device);
        }
    }
    return result;
}

void SynchronisedLighting::Run(std::stop_token stop) {
    SyncLightingEngine engine;
    std::mutex waitLock;
    std::condition_variable_any wake;
    const auto sleep = [&](auto duration) {
        std::unique_lock guard(waitLock);
        wake.wait_for(guard, stop, duration, [] { return false; });
        return stop.stop_requested();
    };
    while (!stop.stop_requested()) {
        const std::vector<COstrevanUSBDevice*> taking = Taking();
        if (taking.empty()) {
            if (sleep(kIdle)) {
                break;
            }
            continue;
        }
        {
            std::lock_guard guard(lock);
            if (settingsChanged) {
                engine.SetSettings(settings);
                settingsChanged = false;
            }
        }
        if (const auto frame = engine.Pass(NowMs())) {
            for (COstrevanUSBDevice* device : taking) {
                for (int k = 0; k < device->LightCount(); ++k) {
                    device->SetLightValue(k, *frame);
                }
            }
        }
        if (sleep(kPass)) {
            break;
        }
    }
    DebugLog::Write("同步灯光线程设定退出");
}
