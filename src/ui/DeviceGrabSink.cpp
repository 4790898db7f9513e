#include "ui/DeviceGrabSink.h"

#include "platform/qt/RegisteredMessage.h"
#include "platform/qt/WindowMessageQueue.h"

DeviceGrabSink::DeviceGrabSink(WindowMessageQueue& messageQueue, unsigned firstScan)
    : window(messageQueue),
      productMessage(RegisterWindowMessage(kProductMessageName)),
      firstScanMessage(firstScan != 0 ? firstScan : productMessage) {}

void DeviceGrabSink::EntryArrived(int index) {
    window.SendMessage(kDeviceArrivedMessage, static_cast<WPARAM>(index), 0);
}

void DeviceGrabSink::EntryLost(int index) {
    window.SendMessage(kDeviceLostMessage, static_cast<WPARAM>(index), 0);
}

void DeviceGrabSink::FirstScanComplete() {
    window.PostMessage(firstScanMessage, 0, 0);
}
