#pragma once
// USB device table rows read from data files, so that a product with its own vendor and product
// numbers is supported by a data change. A file holds {"DeviceRows": [ROW, ...]}; a row is
//   {"vid": "0x1209", "pid": "0x0007", "interface": 1, "collection": 4, "kind": 2, "role": 0,
//    "usagePage": "0xFF1C", "usage": "0x92", "partner": 2}
// numbers given as JSON integers or "0x" texts; "partner" (optional) is the index of the same
// interface on the product's other connection path, counted inside the same file.

#include <filesystem>
#include <string>
#include <vector>

#include "hid/UsbDeviceTables.h"

struct DeviceRowsLoad {
    std::vector<UsbDeviceEntry> rows;  // accepted rows; partner indexes count inside `rows`
    std::vector<std::string> errors;   // one line per refused row or file: "FILE: row N: why"
};

// Checks every row of the document text. A refused row is left out with its reason; a row whose
// partner was refused is refused too, so no accepted row names a missing partner. Rows that
// repeat an interface of `existing` (or an earlier row) are refused: they could never be claimed.
DeviceRowsLoad ParseDeviceRows(const std::string& text, const std::string& fileName,
                               const std::vector<UsbDeviceEntry>& existing);

// The same for a file; a missing file holds no rows and is no error.
DeviceRowsLoad LoadDeviceRowsFile(const std::filesystem::path& path,
                                  const std::vector<UsbDeviceEntry>& existing);

// The file that adds rows: "DeviceRows.json" in the default data folder or the user's data folder.
inline constexpr const char* kDeviceRowsFileName = "DeviceRows.json";

// Loads the rows of each file in order and appends them to the process-wide table. Call once at
// start-up, before discovery or any device list exists. Returns the messages of refused rows.
std::vector<std::string> InstallDeviceRowsFiles(const std::vector<std::filesystem::path>& files);

// The two row files in the order they are added: beside the default data, then the user's.
std::vector<std::filesystem::path> DataDeviceRowsFiles();
