// udevrulegen OUTPUT [ROWS-FILE]...: writes the udev rule for the built-in supported-device table
// and the rows the given data files add (the default data's row file when the program is built).

#include <fstream>
#include <iostream>

#include "hid/UsbDeviceRows.h"
#include "hid/UsbDeviceTables.h"
#include "udev/UdevRule.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: udevrulegen OUTPUT [ROWS-FILE]...\n";
        return 2;
    }
    std::vector<std::filesystem::path> rowFiles(argv + 2, argv + argc);
    const auto refused = InstallDeviceRowsFiles(rowFiles);
    for (const auto& message : refused) {
        std::cerr << "udevrulegen: " << message << '\n';
    }
    if (!refused.empty()) {
        return 1;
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
