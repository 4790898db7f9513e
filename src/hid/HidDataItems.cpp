#include "hid/HidDataItems.h"

#include <algorithm>

namespace {

bool IsButtonField(const HidReportField& field) {
    return !field.IsVariable() || field.reportSize == 1;
}

uint32_t UsageCount(const HidReportField& field) {
    if (field.hasUsageRange) {
        return field.usageMaximum - field.usageMinimum + 1;
    }
    return static_cast<uint32_t>(field.usages.size());
}

// The usage an element stands for: the range counts up from its minimum; an explicit list
// repeats its last usage for the remaining elements.
uint32_t UsageAt(const HidReportField& field, uint32_t index) {
    if (field.hasUsageRange) {
        return field.usageMinimum + index;
    }
    if (field.usages.empty()) {
        return 0;
    }
    return field.usages[std::min<size_t>(index, field.usages.size() - 1)];
}

// Reads `width` (1-32) bits at `bitOffset` of the report data; false past its end.
bool ExtractBits(std::span<const uint8_t> data, uint64_t bitOffset, uint32_t width,
                 uint32_t& value) {
    if (width == 0 || width > 32 || bitOffset + width > static_cast<uint64_t>(data.size()) * 8) {
        return false;
    }
    uint64_t result = 0;
    for (uint32_t bit = 0; bit < width; ++bit) {
        const uint64_t at = bitOffset + bit;
        result |= static_cast<uint64_t>((data[at / 8] >> (at % 8)) & 1) << bit;
    }
    value = static_cast<uint32_t>(result);
    return true;
}

int64_t SignExtend(uint32_t raw, uint32_t width) {
    if (width >= 32) {
        return static_cast<int32_t>(raw);
    }
    const uint32_t sign = 1u << (width - 1);
    return static_cast<int64_t>(raw ^ sign) - static_cast<int64_t>(sign);
}

int32_t ScaleValue(const HidReportField& field, uint32_t raw) {
    const int64_t logical = field.logicalMinimum < 0 ? SignExtend(raw, field.reportSize) : raw;
    if (logical < field.logicalMinimum || logical > field.logicalMaximum) {
        return 0;
    }
    if ((field.physicalMinimum == 0 && field.physicalMaximum == 0) ||
        field.logicalMaximum == field.logicalMinimum) {
        return static_cast<int32_t>(logical);
    }
    const int64_t physicalSpan =
        static_cast<int64_t>(field.physicalMaximum) - field.physicalMinimum;
    const int64_t logicalSpan = static_cast<int64_t>(field.logicalMaximum) - field.logicalMinimum;
    return static_cast<int32_t>((logical - field.logicalMinimum) * physicalSpan / logicalSpan +
                                field.physicalMinimum);
}

bool UnpackButtons(const HidReportField& field, HidDataItem& item, std::span<const uint8_t> data) {
    std::fill(item.usages.begin(), item.usages.end(), 0);
    size_t kept = 0;
    for (uint32_t element = 0; element < field.reportCount && kept < item.usages.size();
         ++element) {
        uint32_t raw = 0;
        if (!ExtractBits(data, field.bitOffset + static_cast<uint64_t>(element) * field.reportSize,
                         field.reportSize, raw)) {
            return false;
        }
        uint32_t usage = 0;
        if (field.IsVariable()) {
            if (raw == 0) {
                continue;
            }
            usage = UsageAt(field, element);
        } else {
            const int64_t index =
                field.logicalMinimum < 0 ? SignExtend(raw, field.reportSize) : raw;
            if (index < field.logicalMinimum || index > field.logicalMaximum) {
                continue;  // the array's null value: no key in this slot
            }
            const auto position = static_cast<uint32_t>(index - field.logicalMinimum);
            if (!field.hasUsageRange && position >= field.usages.size()) {
                continue;
            }
            usage = UsageAt(field, position);
        }
        if (usage != 0 && usage >= item.usageMin && usage <= item.usageMax) {
            item.usages[kept++] = static_cast<uint16_t>(usage);
        }
    }
    return true;
}

}  // namespace

std::vector<HidDataItem> BuildDataItems(const HidTopLevelCollection& collection,
                                        HidReportType type) {
    std::vector<HidDataItem> items;
    for (uint32_t index = 0; index < collection.fields.size(); ++index) {
        const HidReportField& field = collection.fields[index];
        if (field.type != type || field.IsConstant() || field.reportCount == 0) {
            continue;
        }
        HidDataItem base;
        base.reportId = field.reportId;
        base.linkCollection = field.linkCollection;
        base.usagePage = field.usagePage;
        base.fieldIndex = index;
        if (IsButtonField(field)) {
            base.isButton = true;
            if (field.hasUsageRange) {
                base.usageMin = static_cast<uint16_t>(field.usageMinimum);
                base.usageMax = static_cast<uint16_t>(field.usageMaximum);
            } else if (!field.usages.empty()) {
                const auto [low, high] =
                    std::minmax_element(field.usages.begin(), field.usages.end());
                base.usageMin = static_cast<uint16_t>(*low);
                base.usageMax = static_cast<uint16_t>(*high);
            }
            base.maxUsages = field.reportCount;
            base.usages.assign(field.reportCount, 0);
            items.push_back(std::move(base));
            continue;
        }
        const uint32_t count = std::min(std::max(UsageCount(field), 1u), field.reportCount);
        for (uint32_t element = 0; element < count; ++element) {
            HidDataItem item = base;
            item.usage = static_cast<uint16_t>(UsageAt(field, element));
            item.element = element;
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool UnpackDataItems(const HidTopLevelCollection& collection, std::vector<HidDataItem>& items,
                     std::span<const uint8_t> report) {
    if (report.empty()) {
        return false;
    }
    const uint8_t reportId = report[0];
    const std::span<const uint8_t> data = report.subspan(1);
    for (HidDataItem& item : items) {
        if (item.reportId != reportId || item.fieldIndex >= collection.fields.size()) {
            continue;
        }
        const HidReportField& field = collection.fields[item.fieldIndex];
        if (item.isButton) {
            if (!UnpackButtons(field, item, data)) {
                return false;
            }
        } else {
            uint32_t raw = 0;
            if (!ExtractBits(
                    data, field.bitOffset + static_cast<uint64_t>(item.element) * field.reportSize,
                    field.reportSize, raw)) {
                return false;
            }
            item.rawValue = raw;
            item.scaledValue = ScaleValue(field, raw);
        }
        item.filled = true;
    }
    return true;
}
