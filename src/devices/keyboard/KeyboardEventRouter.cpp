#include "devices/keyboard/KeyboardEventRouter.h"

#include "devices/keyboard/KeyboardKeyMaps.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "lighting/KeyboardLighting.h"
#include "platform/DebugLog.h"
#include "protocol/CCommandChannel.h"

namespace {

constexpr int kCountWraps = 3;

}  // namespace

KeyboardEventRouter::KeyboardEventRouter(CCommandChannel& commandChannel,
                                         KeyboardSettings& keyboardSettings,
                                         const KeyboardKeyMaps& keyMaps,
                                         KeyboardLighting* keyboardLighting)
    : channel(commandChannel),
      settings(keyboardSettings),
      maps(keyMaps),
      lighting(keyboardLighting) {}

void KeyboardEventRouter::Handle(int linkType, uint16_t value) {
    const KeyboardEvent event = DecodeKeyboardEvent(value);
    switch (event.kind) {
        case KeyboardEventKind::ProfileChanged:
        case KeyboardEventKind::SettingsChanged:
            DebugLog::Write("接收到自动添加设备的同步信息要求");
            // Without the command channel nothing can be read back; a later connection reads
            // the keyboard afresh anyway.
            if (!channel.IsOpen()) {
                return;
            }
            if (event.kind == KeyboardEventKind::ProfileChanged) {
                pendingProfile.store(kPendingProfile);
            }
            break;
        case KeyboardEventKind::Counted: {
            int now = counted.load();
            while (!counted.compare_exchange_weak(now, (now + 1) % kCountWraps)) {
            }
            break;
        }
        case KeyboardEventKind::KeyPressed:
        case KeyboardEventKind::KeyReleased:
            if (lighting != nullptr) {
                if (const auto position = maps.PositionOfSlot(event.keyCode)) {
                    lighting->OnKeyEvent(*position, event.kind == KeyboardEventKind::KeyPressed
                                                        ? kKeyPress
                                                        : kKeyRelease);
                }
            }
            break;
        case KeyboardEventKind::ActiveProfile:
        case KeyboardEventKind::ProfileSetting:
            if (!channel.IsOpen()) {
                return;
            }
            settings.SetActiveProfile(event.profile);
            if (event.kind == KeyboardEventKind::ProfileSetting) {
                settings.SetOnDeviceSetting(event.setting);
            }
            break;
        case KeyboardEventKind::Unknown:
            return;
    }
    if (IKeyboardEventSink* target = sink.load()) {
        target->OnKeyboardEvent(linkType, event);
    }
}
