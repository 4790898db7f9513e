#pragma once
// The udev rule that lets the user at the seat open the command and consumer-control interfaces
// of the supported products, written from the rows of the USB device table.

#include <span>
#include <string>

#include "hid/UsbDeviceTables.h"

// The rules file: one line per USB interface that a command or consumer-control row names,
// matched on the interface's modalias (vendor, product and interface number) so that the
// product's other interfaces, among them the one that carries every keystroke, stay closed.
// Rows with vendor or product 0 stand for no product and give no line.
std::string UdevRuleText(std::span<const UsbDeviceEntry> rows);
