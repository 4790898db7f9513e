#pragma once
// The data items of one report type of a top-level collection, as the HID class driver lists
// them (one per button field, one per usage of a value field), and their decoding from a report.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hid/HidReportDescriptor.h"

// One decoded field of a report, as the last unpacked report left it.
struct HidDataItem {
    bool isButton = false;
    bool filled = false;
    uint8_t reportId = 0;
    uint16_t linkCollection = 0;
    uint16_t usagePage = 0;
    // Button items.
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    uint32_t maxUsages = 0;
    std::vector<uint16_t> usages;  // pressed usages in order, 0-terminated when shorter
    // Value items.
    uint16_t usage = 0;
    uint32_t rawValue = 0;
    int32_t scaledValue = 0;
    // Where the item sits: its field in the collection and, for a value, the field's element.
    uint32_t fieldIndex = 0;
    uint32_t element = 0;
};

std::vector<HidDataItem> BuildDataItems(const HidTopLevelCollection& collection,
                                        HidReportType type);

// Decodes every item of the report's id (its first byte; the data follows it). False when the
// report is too short for one of them or a value is wider than 32 bits.
bool UnpackDataItems(const HidTopLevelCollection& collection, std::vector<HidDataItem>& items,
                     std::span<const uint8_t> report);
