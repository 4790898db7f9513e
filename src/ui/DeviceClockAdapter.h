#pragma once
// A device object as its selector item's timers see it.

#include "protocol/COstrevanUSBDevice.h"
#include "ui/IClockedDevice.h"

class DeviceClockAdapter : public IClockedDevice {
public:
    explicit DeviceClockAdapter(COstrevanUSBDevice& device) : m_device(device) {}

    bool IsOpen() const override { return m_device.Channel().IsOpen(); }
    bool IsWireless() const override { return m_device.Channel().IsWireless(); }
    bool HasPower() const override { return m_device.HasPower() != 0; }
    int FamilyIndex() const override { return m_device.FamilyIndex(); }
    bool IsLinked() override { return m_device.IsLinked() == 1; }
    void BeginTransfer() override { m_device.Channel().BeginTransfer(); }
    void OnConnected() override { m_device.OnConnected(); }
    bool RefreshLiveView() override {
        m_device.PresentFrame();
        return m_device.WantsLiveFrames();
    }
    void QueryPower() override { m_device.QueryPower(); }
    // Of the three deferred operations only the first does anything in any family.
    void RunDeferred(unsigned timerId) override {
        if (timerId == 1002) {
            m_device.OnReconnected();
        }
    }

private:
    COstrevanUSBDevice& m_device;
};
