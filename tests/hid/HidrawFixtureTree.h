#pragma once
// A sysfs and /dev stand-in in a temporary folder, laid out as the kernel lays out hidraw
// nodes of USB devices: class/hidraw/hidrawN links to the node inside its HID device, which
// sits in its USB interface (bInterfaceNumber) inside its USB device (bcdDevice).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HidrawFixtureTree {
public:
    struct Node {
        int number = 0;  // hidrawN
        uint16_t vid = 0;
        uint16_t pid = 0;
        std::optional<uint8_t> interfaceNumber;  // absent: not on a USB interface
        uint16_t releaseNumber = 0;
        std::string usbDevice;  // nodes naming the same USB device share it; default per node
        std::vector<uint8_t> descriptor;
        bool fifo = false;  // a FIFO the test can feed input reports through
    };

    HidrawFixtureTree();
    ~HidrawFixtureTree();
    HidrawFixtureTree(const HidrawFixtureTree&) = delete;
    HidrawFixtureTree& operator=(const HidrawFixtureTree&) = delete;

    // Adds a node and returns its path under the device root.
    std::string AddNode(const Node& node);
    // Takes a node away as unplugging its device does; its number may then be reused.
    void RemoveNode(int number);

    const std::string& SysfsRoot() const { return sysfsRoot; }
    const std::string& DevRoot() const { return devRoot; }

private:
    std::string root;
    std::string sysfsRoot;
    std::string devRoot;
    int sequence = 0;
};

// Points MOSKERAL_SYSFS_ROOT and MOSKERAL_DEV_ROOT at a tree while in scope.
class ScopedHidRoots {
public:
    explicit ScopedHidRoots(const HidrawFixtureTree& tree);
    ~ScopedHidRoots();
    ScopedHidRoots(const ScopedHidRoots&) = delete;
    ScopedHidRoots& operator=(const ScopedHidRoots&) = delete;
};
