#include "HidrawFixtureTree.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write fixture file " + path.string());
    }
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

HidrawFixtureTree::HidrawFixtureTree() {
    std::string pattern = (fs::temp_directory_path() / "moskeral-hidraw-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a fixture folder");
    }
    root = pattern;
    // Readable by other users, so a test may look at it without privileges.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    sysfsRoot = root + "/sys";
    devRoot = root + "/dev";
    fs::create_directories(fs::path(sysfsRoot) / "class" / "hidraw");
    fs::create_directories(devRoot);
}

HidrawFixtureTree::~HidrawFixtureTree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string HidrawFixtureTree::AddNode(const Node& node) {
    const std::string name = "hidraw" + std::to_string(node.number);
    const std::string usbName =
        node.usbDevice.empty() ? "1-" + std::to_string(node.number + 1) : node.usbDevice;
    fs::path usbDevice = fs::path(sysfsRoot) / "devices" / "pci0000:00" / "usb1" / usbName;
    fs::path parent = usbDevice;
    if (node.interfaceNumber) {
        parent = usbDevice / (usbName + ":1." + std::to_string(*node.interfaceNumber));
        fs::create_directories(parent);
        WriteFile(usbDevice / "bcdDevice", Hex(node.releaseNumber, 4) + "\n");
        WriteFile(parent / "bInterfaceNumber", Hex(*node.interfaceNumber, 2) + "\n");
    }
    const std::string hidName =
        "0003:" + Hex(node.vid, 4) + ":" + Hex(node.pid, 4) + "." + Hex(++sequence, 4);
    const fs::path hidDevice = parent / hidName;
    fs::create_directories(hidDevice / "hidraw" / name);
    WriteFile(hidDevice / "uevent", "DRIVER=hid-generic\nHID_ID=0003:0000" + Hex(node.vid, 4) +
                                        ":0000" + Hex(node.pid, 4) +
                                        "\nHID_NAME=Fixture Keyboard\n");
    WriteFile(hidDevice / "report_descriptor",
              std::string(node.descriptor.begin(), node.descriptor.end()));
    fs::create_directory_symlink("../..", hidDevice / "hidraw" / name / "device");
    fs::create_directory_symlink(
        fs::relative(hidDevice / "hidraw" / name, fs::path(sysfsRoot) / "class" / "hidraw"),
        fs::path(sysfsRoot) / "class" / "hidraw" / name);

    const std::string nodePath = devRoot + "/" + name;
    if (node.fifo) {
        if (::mkfifo(nodePath.c_str(), 0600) != 0) {
            throw std::runtime_error("cannot make fixture FIFO " + nodePath);
        }
    } else {
        WriteFile(nodePath, "");
    }
    return nodePath;
}

void HidrawFixtureTree::RemoveNode(int number) {
    const std::string name = "hidraw" + std::to_string(number);
    fs::remove(fs::path(sysfsRoot) / "class" / "hidraw" / name);
    fs::remove(fs::path(devRoot) / name);
}

ScopedHidRoots::ScopedHidRoots(const HidrawFixtureTree& tree) {
    ::setenv("MOSKERAL_SYSFS_ROOT", tree.SysfsRoot().c_str(), 1);
    ::setenv("MOSKERAL_DEV_ROOT", tree.DevRoot().c_str(), 1);
}

ScopedHidRoots::~ScopedHidRoots() {
    ::unsetenv("MOSKERAL_SYSFS_ROOT");
    ::unsetenv("MOSKERAL_DEV_ROOT");
}
