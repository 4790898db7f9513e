#include "hid/HidReportDescriptor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace {

// Reports longer than this are refused: no HID transport carries them, and the bound keeps the
// field tables of a hostile descriptor small.
constexpr uint64_t kMaxReportBytes = 4096;
constexpr size_t kMaxPushDepth = 32;
constexpr size_t kMaxCollectionDepth = 32;

enum ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };

enum MainTag : uint8_t {
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kFeature = 0xB,
    kEndCollection = 0xC,
};

enum GlobalTag : uint8_t {
    kUsagePage = 0x0,
    kLogicalMinimum = 0x1,
    kLogicalMaximum = 0x2,
    kPhysicalMinimum = 0x3,
    kPhysicalMaximum = 0x4,
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB,
};

enum LocalTag : uint8_t { kUsage = 0x0, kUsageMinimum = 0x1, kUsageMaximum = 0x2 };

constexpr uint8_t kLongItemPrefix = 0xFE;

struct GlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    uint32_t logicalMaximumUnsigned = 0;
    int32_t physicalMinimum = 0;
    int32_t physicalMaximum = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// A usage as written: 1- and 2-byte usages take the usage page in effect at the main item.
struct WrittenUsage {
    uint32_t value = 0;
    bool extended = false;

    uint32_t Resolve(uint16_t usagePage) const {
        return extended ? value : (static_cast<uint32_t>(usagePage) << 16) | (value & 0xFFFF);
    }
};

struct LocalState {
    std::vector<WrittenUsage> usages;
    std::optional<WrittenUsage> usageMinimum;
    std::optional<WrittenUsage> usageMaximum;

    void Clear() { *this = LocalState{}; }
};

struct Item {
    uint8_t type = 0;
    uint8_t tag = 0;
    uint8_t size = 0;
    uint32_t data = 0;

    int32_t Signed() const {
        switch (size) {
            case 1:
                return static_cast<int8_t>(data);
            case 2:
                return static_cast<int16_t>(data);
            default:
                return static_cast<int32_t>(data);
        }
    }
};

const char* TypeName(HidReportType type) {
    switch (type) {
        case HidReportType::Input:
            return "input";
        case HidReportType::Output:
            return "output";
        case HidReportType::Feature:
            return "feature";
    }
    return "?";
}

class DescriptorParser {
public:
    explicit DescriptorParser(std::span<const uint8_t> descriptor) : bytes(descriptor) {}

    HidDescriptorParse Run() {
        HidDescriptorParse result;
        while (offset < bytes.size() && error.empty()) {
            const size_t itemOffset = offset;
            std::optional<Item> item = NextItem();
            if (!item) {
                break;
            }
            Handle(*item, itemOffset);
        }
        if (error.empty() && depth != 0) {
            Fail(bytes.size(), "the descriptor ends inside a collection");
        }
        if (error.empty() && usesIds && usedWithoutId) {
            Fail(bytes.size(), "some reports have a report id and others have none");
        }
        if (!error.empty()) {
            result.error = error;
            return result;
        }
        FinishLengths();
        result.collections = std::move(collections);
        return result;
    }

private:
    void Fail(size_t at, const std::string& message) {
        if (error.empty()) {
            error = "report descriptor byte " + std::to_string(at) + ": " + message;
        }
    }

    std::optional<Item> NextItem() {
        const size_t at = offset;
        const uint8_t prefix = bytes[offset++];
        if (prefix == kLongItemPrefix) {
            // Long items carry no information a HID parser acts on; they are skipped whole.
            if (bytes.size() - offset < 2) {
                Fail(at, "long item header is cut off");
                return std::nullopt;
            }
            const size_t dataSize = bytes[offset];
            offset += 2;
            if (bytes.size() - offset < dataSize) {
                Fail(at, "long item data is cut off");
                return std::nullopt;
            }
            offset += dataSize;
            return Item{0xFF, 0xFF, 0, 0};
        }
        static constexpr std::array<uint8_t, 4> kSizes{0, 1, 2, 4};
        Item item;
        item.size = kSizes[prefix & 0x03];
        item.type = (prefix >> 2) & 0x03;
        item.tag = prefix >> 4;
        if (bytes.size() - offset < item.size) {
            Fail(at, "item data is cut off");
            return std::nullopt;
        }
        for (uint8_t i = 0; i < item.size; ++i) {
            item.data |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
        }
        offset += item.size;
        return item;
    }

    void Handle(const Item& item, size_t at) {
        switch (item.type) {
            case kMain:
                HandleMain(item, at);
                break;
            case kGlobal:
                HandleGlobal(item, at);
                break;
            case kLocal:
                HandleLocal(item);
                break;
            default:
                break;  // reserved item types and long items
        }
    }

    void HandleGlobal(const Item& item, size_t at) {
        switch (item.tag) {
            case kUsagePage:
                if (item.data > 0xFFFF) {
                    Fail(at, "usage page is wider than 16 bits");
                    return;
                }
                global.usagePage = static_cast<uint16_t>(item.data);
                break;
            case kLogicalMinimum:
                global.logicalMinimum = item.Signed();
                break;
            case kLogicalMaximum:
                global.logicalMaximum = item.Signed();
                global.logicalMaximumUnsigned = item.data;
                break;
            case kPhysicalMinimum:
                global.physicalMinimum = item.Signed();
                break;
            case kPhysicalMaximum:
                global.physicalMaximum = item.Signed();
                break;
            case kReportSize:
                global.reportSize = item.data;
                break;
            case kReportCount:
                global.reportCount = item.data;
                break;
            case kReportId:
                if (item.data == 0 || item.data > 0xFF) {
                    Fail(at, "report id " + std::to_string(item.data) + " is outside 1-255");
                    return;
                }
                global.reportId = static_cast<uint8_t>(item.data);
                usesIds = true;
                break;
            case kPush:
                if (stack.size() >= kMaxPushDepth) {
                    Fail(at, "push nests deeper than " + std::to_string(kMaxPushDepth));
                    return;
                }
                stack.push_back(global);
                break;
            case kPop:
                if (stack.empty()) {
                    Fail(at, "pop without a push");
                    return;
                }
                global = stack.back();
                stack.pop_back();
                break;
            default:
                break;  // units and reserved tags do not shape reports
        }
    }

    void HandleLocal(const Item& item) {
        const WrittenUsage usage{item.data, item.size == 4};
        switch (item.tag) {
            case kUsage:
                local.usages.push_back(usage);
                break;
            case kUsageMinimum:
                local.usageMinimum = usage;
                break;
            case kUsageMaximum:
                local.usageMaximum = usage;
                break;
            default:
                break;  // designators, strings and delimiters do not shape reports
        }
    }

    void HandleMain(const Item& item, size_t at) {
        switch (item.tag) {
            case kCollection:
                OpenCollection(at);
                break;
            case kEndCollection:
                if (depth == 0) {
                    Fail(at, "end collection without a collection");
                    return;
                }
                --depth;
                linkStack.pop_back();
                break;
            case kInput:
                AddField(HidReportType::Input, item.data, at);
                break;
            case kOutput:
                AddField(HidReportType::Output, item.data, at);
                break;
            case kFeature:
                AddField(HidReportType::Feature, item.data, at);
                break;
            default:
                break;
        }
        local.Clear();
    }

    void OpenCollection(size_t at) {
        if (depth >= kMaxCollectionDepth) {
            Fail(at, "collections nest deeper than " + std::to_string(kMaxCollectionDepth));
            return;
        }
        if (depth == 0) {
            HidTopLevelCollection top;
            const uint32_t usage =
                local.usages.empty() ? 0 : local.usages.front().Resolve(global.usagePage);
            top.usagePage =
                local.usages.empty() ? global.usagePage : static_cast<uint16_t>(usage >> 16);
            top.usage = static_cast<uint16_t>(usage & 0xFFFF);
            collections.push_back(std::move(top));
            nextLinkCollection = 1;
            linkStack.push_back(0);
        } else {
            linkStack.push_back(nextLinkCollection++);
        }
        ++depth;
    }

    void AddField(HidReportType type, uint32_t flags, size_t at) {
        if (depth == 0) {
            Fail(at, std::string(TypeName(type)) + " item outside any collection");
            return;
        }
        if (global.reportSize == 0 && global.reportCount != 0) {
            Fail(at, std::string(TypeName(type)) + " item with report size 0");
            return;
        }
        const size_t topIndex = collections.size() - 1;
        const auto key = std::make_pair(static_cast<int>(type), global.reportId);
        auto owner = reportOwner.find(key);
        if (owner == reportOwner.end()) {
            owner = reportOwner.emplace(key, topIndex).first;
        } else if (owner->second != topIndex) {
            Fail(at, std::string(TypeName(type)) + " report " + std::to_string(global.reportId) +
                         " belongs to two top-level collections");
            return;
        }
        uint64_t& bits = reportBits[key];
        const uint64_t fieldBits = static_cast<uint64_t>(global.reportSize) * global.reportCount;
        if (bits + fieldBits > kMaxReportBytes * 8) {
            Fail(at, std::string(TypeName(type)) + " report " + std::to_string(global.reportId) +
                         " is longer than " + std::to_string(kMaxReportBytes) + " bytes");
            return;
        }
        if (global.reportId == 0) {
            usedWithoutId = true;
        }

        HidReportField field;
        field.type = type;
        field.reportId = global.reportId;
        field.linkCollection = linkStack.back();
        field.flags = flags;
        field.bitOffset = static_cast<uint32_t>(bits);
        field.reportSize = global.reportSize;
        field.reportCount = global.reportCount;
        field.logicalMinimum = global.logicalMinimum;
        // A maximum written without its sign bit in mind (0x25 0xFF for 255) is read unsigned
        // when the minimum is not negative, as every HID parser in use does.
        field.logicalMaximum = global.logicalMaximum;
        if (global.logicalMinimum >= 0 && global.logicalMaximum < 0) {
            field.logicalMaximum =
                static_cast<int32_t>(std::min<uint32_t>(global.logicalMaximumUnsigned, INT32_MAX));
        }
        field.physicalMinimum = global.physicalMinimum;
        field.physicalMaximum = global.physicalMaximum;
        if (!SetUsages(field, at)) {
            return;
        }
        bits += fieldBits;

        HidTopLevelCollection& top = collections[topIndex];
        if (global.reportId != 0 && !top.UsesReportId(global.reportId)) {
            top.reportIds.push_back(global.reportId);
        }
        top.fields.push_back(std::move(field));
    }

    bool SetUsages(HidReportField& field, size_t at) {
        const bool hasMinimum = local.usageMinimum.has_value();
        const bool hasMaximum = local.usageMaximum.has_value();
        if (hasMinimum != hasMaximum) {
            Fail(at, "usage range lacks its " + std::string(hasMinimum ? "maximum" : "minimum"));
            return false;
        }
        std::optional<uint16_t> page;
        if (hasMinimum) {
            const uint32_t minimum = local.usageMinimum->Resolve(global.usagePage);
            const uint32_t maximum = local.usageMaximum->Resolve(global.usagePage);
            if ((minimum >> 16) != (maximum >> 16) || (minimum & 0xFFFF) > (maximum & 0xFFFF)) {
                Fail(at, "usage minimum is above usage maximum");
                return false;
            }
            field.hasUsageRange = true;
            field.usageMinimum = minimum & 0xFFFF;
            field.usageMaximum = maximum & 0xFFFF;
            page = static_cast<uint16_t>(minimum >> 16);
        }
        for (const WrittenUsage& written : local.usages) {
            const uint32_t usage = written.Resolve(global.usagePage);
            if (!page) {
                page = static_cast<uint16_t>(usage >> 16);
            }
            field.usages.push_back(usage & 0xFFFF);
        }
        field.usagePage = page.value_or(global.usagePage);
        return true;
    }

    void FinishLengths() {
        for (const auto& [key, bits] : reportBits) {
            HidTopLevelCollection& top = collections[reportOwner.at(key)];
            // The id byte is always counted, 0 when ids are not used, as the Windows driver does.
            const auto length = static_cast<uint16_t>((bits + 7) / 8 + 1);
            uint16_t* target = nullptr;
            switch (static_cast<HidReportType>(key.first)) {
                case HidReportType::Input:
                    target = &top.inputReportByteLength;
                    break;
                case HidReportType::Output:
                    target = &top.outputReportByteLength;
                    break;
                case HidReportType::Feature:
                    target = &top.featureReportByteLength;
                    break;
            }
            *target = std::max(*target, length);
        }
    }

    std::span<const uint8_t> bytes;
    size_t offset = 0;
    std::string error;
    GlobalState global;
    std::vector<GlobalState> stack;
    LocalState local;
    size_t depth = 0;
    std::vector<uint16_t> linkStack;
    uint16_t nextLinkCollection = 1;
    bool usesIds = false;
    bool usedWithoutId = false;
    std::vector<HidTopLevelCollection> collections;
    std::map<std::pair<int, uint8_t>, size_t> reportOwner;
    std::map<std::pair<int, uint8_t>, uint64_t> reportBits;
};

}  // namespace

bool HidTopLevelCollection::UsesReportId(uint8_t id) const {
    return std::find(reportIds.begin(), reportIds.end(), id) != reportIds.end();
}

HidDescriptorParse ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    return DescriptorParser(descriptor).Run();
}
