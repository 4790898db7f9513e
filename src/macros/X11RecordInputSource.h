#pragma once
// Captures every key, button, motion and wheel event of an X display (X11 or XWayland),
// whichever window has the focus, through the X RECORD extension. Events arrive on a thread of
// the source's own, on a second display connection.

#include <atomic>
#include <string>
#include <thread>

#include "macros/InputSource.h"

class X11RecordInputSource : public IInputSource {
public:
    // `displayName`: empty for $DISPLAY.
    explicit X11RecordInputSource(std::string displayName = {});
    ~X11RecordInputSource() override;
    X11RecordInputSource(const X11RecordInputSource&) = delete;
    X11RecordInputSource& operator=(const X11RecordInputSource&) = delete;

    const char* Name() const override { return "x11"; }
    bool Start(IInputSink& sink, std::string& error) override;
    void Stop() override;

    // Called by the X RECORD library on the capture thread; public for its C callback only.
    void Deliver(const unsigned char* event, size_t size);

private:
    void Run();
    void Close();
    // The capture time on the recorder's clock of an event stamped by the server.
    uint32_t CaptureTime(uint32_t serverTime);

    std::string displayName_;
    IInputSink* sink_ = nullptr;
    void* control_ = nullptr;  // Display*
    void* data_ = nullptr;     // Display*
    unsigned long context_ = 0;
    int stopFd_ = -1;
    std::thread thread_;
    bool haveTimeBase_ = false;
    uint32_t localBase_ = 0;
    uint32_t serverBase_ = 0;
};
