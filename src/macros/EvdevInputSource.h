#pragma once
// Captures keys, buttons, motion and wheel from the kernel's input devices (evdev), for
// desktops without an X display to record from (Wayland) or a user in the "input" group.
// Pointer positions are unknown here and reported as 0.

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "macros/InputSource.h"

class EvdevInputSource : public IInputSource {
public:
    // `folder`: where the event nodes are (tests give their own).
    explicit EvdevInputSource(std::filesystem::path folder = "/dev/input");
    ~EvdevInputSource() override;
    EvdevInputSource(const EvdevInputSource&) = delete;
    EvdevInputSource& operator=(const EvdevInputSource&) = delete;

    const char* Name() const override { return "evdev"; }
    bool Start(IInputSink& sink, std::string& error) override;
    void Stop() override;

private:
    struct Device {
        int fd = -1;
        void* handle = nullptr;  // libevdev*
    };
    void Run();
    void Read(Device& device);
    void Close();

    std::filesystem::path folder_;
    IInputSink* sink_ = nullptr;
    std::vector<Device> devices_;
    int stopFd_ = -1;
    std::thread thread_;
};
