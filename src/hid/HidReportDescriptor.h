#pragma once
// Parses a HID report descriptor into its top-level collections: usage page and usage, the
// report ids they use, their main-item fields and their report lengths. A truncated or
// inconsistent descriptor is rejected with a message; the parser never reads past the end.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class HidReportType { Input = 0, Output = 1, Feature = 2 };

// One Input, Output or Feature main item.
struct HidReportField {
    HidReportType type = HidReportType::Input;
    uint8_t reportId = 0;  // 0 when the descriptor uses no report ids
    uint16_t usagePage = 0;
    uint16_t linkCollection = 0;  // index of the innermost enclosing collection, 0 = top level
    uint32_t flags = 0;  // the main item's data bits (bit 0 constant, 1 variable, 2 relative)
    bool hasUsageRange = false;
    uint32_t usageMinimum = 0;
    uint32_t usageMaximum = 0;
    std::vector<uint32_t> usages;  // explicit usage ids (low 16 bits), in order, on `usagePage`
    uint32_t bitOffset = 0;        // from the start of the report data, after the id byte
    uint32_t reportSize = 0;       // bits per element
    uint32_t reportCount = 0;
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    int32_t physicalMinimum = 0;
    int32_t physicalMaximum = 0;

    bool IsConstant() const { return (flags & 0x01) != 0; }
    bool IsVariable() const { return (flags & 0x02) != 0; }
};

struct HidTopLevelCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<uint8_t> reportIds;  // in order of first use; empty when ids are not used
    std::vector<HidReportField> fields;
    // Longest report of each type in bytes, counting the id byte (0 when ids are not used) as
    // the Windows driver does; 0 when the collection has no report of that type.
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;

    bool UsesReportId(uint8_t id) const;
};

struct HidDescriptorParse {
    std::vector<HidTopLevelCollection> collections;
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
};

HidDescriptorParse ParseReportDescriptor(std::span<const uint8_t> descriptor);
