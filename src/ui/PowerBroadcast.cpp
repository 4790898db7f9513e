#include "ui/PowerBroadcast.h"

#include <algorithm>

#include "ui/DeviceGrabSink.h"

std::optional<int> PowerBroadcast::OnEvent(unsigned event, int lightControl) {
    if (event == kResumeAutomatic) {
        suspendedState = 1;
        return lightControl;
    }
    if (event == kSuspend) {
        suspendedState = 0;
        return 0;
    }
    return std::nullopt;
}

bool PowerBroadcast::Hold(unsigned message, int wParam, int lParam) {
    if (!Asleep() || (message != kDeviceArrivedMessage && message != kDeviceLostMessage &&
                      message != kDeviceReachableMessage)) {
        return false;
    }
    held.push_back({message, wParam, lParam});
    return true;
}

std::vector<PowerBroadcast::Message> PowerBroadcast::TakeHeld(
    const std::function<bool(int index)>& connected) {
    std::vector<Message> messages;
    std::vector<int> entries;
    std::vector<Message> reachable;
    for (const Message& message : held) {
        if (message.message == kDeviceReachableMessage) {
            auto same = [&](const Message& other) { return other.wParam == message.wParam; };
            reachable.erase(std::remove_if(reachable.begin(), reachable.end(), same),
                            reachable.end());
            reachable.push_back(message);
        } else if (std::find(entries.begin(), entries.end(), message.wParam) == entries.end()) {
            entries.push_back(message.wParam);
        }
    }
    for (int index : entries) {
        const bool lost = std::any_of(held.begin(), held.end(), [index](const Message& message) {
            return message.message == kDeviceLostMessage && message.wParam == index;
        });
        if (lost) {
            messages.push_back({kDeviceLostMessage, index, 0});
        }
        if (connected(index)) {
            messages.push_back({kDeviceArrivedMessage, index, 0});
        }
    }
    messages.insert(messages.end(), reachable.begin(), reachable.end());
    held.clear();
    return messages;
}
