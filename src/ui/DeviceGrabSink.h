#pragma once
// Hands the grab thread's reports to the main window as its messages: 3090 and 3091 sent (the
// thread waits for the handler), the product message posted once after the first scan.

#include "hid/DeviceGrabThread.h"

class WindowMessageQueue;

constexpr unsigned kDeviceArrivedMessage = 3090;
constexpr unsigned kDeviceLostMessage = 3091;
constexpr unsigned kDeviceReachableMessage = 3331;
// The name the product message is registered under, here and by the other programs.
inline constexpr const char* kProductMessageName = "DRAVUN MOSKERAL Device";

class DeviceGrabSink : public IDeviceGrabSink {
public:
    // The queue must outlive the grab thread; shutting it down releases a waiting send. The
    // first scan's message is the product message unless `firstScanMessage` names another.
    explicit DeviceGrabSink(WindowMessageQueue& window, unsigned firstScanMessage = 0);

    void EntryArrived(int index) override;
    void EntryLost(int index) override;
    void FirstScanComplete() override;

    unsigned ProductMessage() const { return productMessage; }

private:
    WindowMessageQueue& window;
    unsigned productMessage;
    unsigned firstScanMessage;
};
