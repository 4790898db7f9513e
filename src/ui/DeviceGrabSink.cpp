#include "ui/DeviceGrabSink.h"

#include "platform/qt/RegisteredMessage.h"
#include "platform/qt/WindowMessageQueue.h"

DeviceGrabSink::DeviceGrabSink(WindowMessageQueue& messageQueue)
    : window(messageQueue), productMessage(RegisterWindowMessage(kProductMessageName)) {}

void DeviceGrabSink::EntryArrived(int index) {
    window.SendMessage(kDeviceArrivedMessage, static_cast<WPARAM>(index), 0);
}

void DeviceGrabSink::EntryLost(int index) {
    window.SendMessage(kDeviceLostMessage, static_cast<WPARAM>(index), 0);
}

void DeviceGrabSink::FirstScanComplete() {
    window.PostMessage(productMessage, 0, 0);
}
