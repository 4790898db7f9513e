#pragma once
// What a selector item's timers ask of their device and tell it: the item is the device's
// clock (connect, live view, battery, 2.4 GHz link watch). IsLinked, QueryPower and
// BeginTransfer exchange packets with the device and run on the item's query worker; the rest
// run on the UI thread.

class IClockedDevice {
public:
    virtual ~IClockedDevice() = default;

    virtual bool IsOpen() const = 0;
    virtual bool IsWireless() const = 0;
    virtual bool HasPower() const = 0;
    virtual int FamilyIndex() const = 0;

    virtual bool IsLinked() = 0;
    // Tells a product just reached through its receiver that the host is there.
    virtual void BeginTransfer() = 0;
    // First read after the channel opened.
    virtual void OnConnected() = 0;
    // Computes and shows the current light frame; false when nothing shows or takes the next
    // one soon, so it can wait longer.
    virtual bool RefreshLiveView() = 0;
    // Reads the battery; the device shows the result on the UI thread itself.
    virtual void QueryPower() = 0;
    // Timers 1002-1004: the device's deferred operations.
    virtual void RunDeferred(unsigned timerId) = 0;
};
