// udevrulegen OUTPUT: writes the udev rule for the built-in supported-device table.

#include <fstream>
#include <iostream>

#include "hid/UsbDeviceTables.h"
#include "udev/UdevRule.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: udevrulegen OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << UdevRuleText(UsbDeviceTable());
    out.close();
    if (!out) {
        std::cerr << "udevrulegen: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
