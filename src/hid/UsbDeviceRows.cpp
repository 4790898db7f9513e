#include "hid/UsbDeviceRows.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

constexpr uint32_t kMaxField = 0xFFFF;
// A data file adds a handful of products; anything far larger is not a row file.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxRows = 256;

// A JSON integer or a "0x" hexadecimal text in 0-65535.
std::optional<uint16_t> Field(const Json::Value& value) {
    if (value.isIntegral() && !value.isBool()) {
        if (value.isUInt64() && value.asUInt64() <= kMaxField) {
            return static_cast<uint16_t>(value.asUInt64());
        }
        return std::nullopt;
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    const std::string text = value.asString();
    if (text.size() < 3 || (text.rfind("0x", 0) != 0 && text.rfind("0X", 0) != 0)) {
        return std::nullopt;
    }
    uint32_t number = 0;
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, number, 16);
    if (error != std::errc() || end != last || number > kMaxField) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(number);
}

bool IsKnownKind(uint16_t kind) {
    return kind == kKindKeyboard || kind == kKindKeyboardReceiver || kind == kKindMouse ||
           kind == kKindMouseReceiver || kind == kKindMousePad || kind == kKindHeadset;
}

bool SameInterface(const UsbDeviceEntry& a, const UsbDeviceEntry& b) {
    return a.vid == b.vid && a.pid == b.pid && a.interfaceNumber == b.interfaceNumber &&
           a.collection == b.collection && a.usagePage == b.usagePage && a.usage == b.usage;
}

struct Candidate {
    UsbDeviceEntry row;
    size_t fileIndex = 0;
    bool accepted = true;
};

std::string Where(const std::string& fileName, size_t index) {
    return fileName + ": row " + std::to_string(index) + ": ";
}

// The row's fields, or the reason it is refused.
std::optional<UsbDeviceEntry> ReadRow(const Json::Value& value, std::string& why) {
    if (!value.isObject()) {
        why = "not an object";
        return std::nullopt;
    }
    struct Named {
        const char* key;
        uint16_t UsbDeviceEntry::*field;
    };
    static constexpr Named kFields[] = {
        {"vid", &UsbDeviceEntry::vid},
        {"pid", &UsbDeviceEntry::pid},
        {"interface", &UsbDeviceEntry::interfaceNumber},
        {"collection", &UsbDeviceEntry::collection},
        {"kind", &UsbDeviceEntry::deviceKind},
        {"role", &UsbDeviceEntry::interfaceRole},
        {"usagePage", &UsbDeviceEntry::usagePage},
        {"usage", &UsbDeviceEntry::usage},
    };
    UsbDeviceEntry row;
    for (const Named& named : kFields) {
        if (!value.isMember(named.key)) {
            why = std::string("\"") + named.key + "\" is missing";
            return std::nullopt;
        }
        const auto number = Field(value[named.key]);
        if (!number) {
            why = std::string("\"") + named.key + "\" is not a number in 0-65535";
            return std::nullopt;
        }
        row.*named.field = *number;
    }
    if (row.vid == 0 || row.pid == 0) {
        why = "vendor and product must not be 0";
        return std::nullopt;
    }
    if (!IsKnownKind(row.deviceKind)) {
        why = "unknown device kind " + std::to_string(row.deviceKind);
        return std::nullopt;
    }
    if (row.interfaceRole != kRoleCommand && row.interfaceRole != kRoleConsumer) {
        why = "role must be 0 (command) or 255 (consumer control)";
        return std::nullopt;
    }
    if (value.isMember("partner")) {
        const auto partner = Field(value["partner"]);
        if (!partner) {
            why = "\"partner\" is not a row index";
            return std::nullopt;
        }
        row.hasPartner = 1;
        row.partnerIndex = *partner;
    }
    return row;
}

}  // namespace

DeviceRowsLoad ParseDeviceRows(const std::string& text, const std::string& fileName,
                               const std::vector<UsbDeviceEntry>& existing) {
    DeviceRowsLoad load;
    const Json::Value root = JsonFile::ParseJson(text);
    const Json::Value& list = JsonAccess::Member(root, "DeviceRows");
    if (!list.isArray()) {
        load.errors.push_back(fileName + ": no \"DeviceRows\" list; no rows taken from it");
        return load;
    }
    if (list.size() > kMaxRows) {
        load.errors.push_back(fileName + ": more than " + std::to_string(kMaxRows) +
                              " rows; no rows taken from it");
        return load;
    }

    std::vector<Candidate> candidates;
    for (Json::ArrayIndex index = 0; index < list.size(); ++index) {
        std::string why;
        auto row = ReadRow(list[index], why);
        Candidate candidate;
        candidate.fileIndex = index;
        if (row) {
            candidate.row = *row;
        } else {
            candidate.accepted = false;
            load.errors.push_back(Where(fileName, index) + why);
        }
        candidates.push_back(candidate);
    }

    auto refuse = [&](Candidate& candidate, const std::string& why) {
        candidate.accepted = false;
        load.errors.push_back(Where(fileName, candidate.fileIndex) + why);
    };
    for (size_t index = 0; index < candidates.size(); ++index) {
        Candidate& candidate = candidates[index];
        if (!candidate.accepted) {
            continue;
        }
        const auto repeats = [&](const UsbDeviceEntry& other) {
            return SameInterface(other, candidate.row);
        };
        const bool repeated =
            std::any_of(existing.begin(), existing.end(), repeats) ||
            std::any_of(
                candidates.begin(), candidates.begin() + static_cast<long>(index),
                [&](const Candidate& earlier) { return earlier.accepted && repeats(earlier.row); });
        if (repeated) {
            refuse(candidate, "repeats an interface already in the table");
        }
    }
    // Partners last: refusing one row can orphan its partner, which is refused in turn.
    for (bool changed = true; changed;) {
        changed = false;
        for (Candidate& candidate : candidates) {
            if (!candidate.accepted || candidate.row.hasPartner == 0) {
                continue;
            }
            const size_t partner = candidate.row.partnerIndex;
            std::string why;
            if (partner >= candidates.size() || partner == candidate.fileIndex) {
                why = "partner " + std::to_string(partner) + " is not another row of the file";
            } else if (!candidates[partner].accepted) {
                why = "partner " + std::to_string(partner) + " was refused";
            } else if (candidates[partner].row.hasPartner == 0 ||
                       candidates[partner].row.partnerIndex != candidate.fileIndex) {
                why = "partner " + std::to_string(partner) + " does not name this row back";
            } else if (candidates[partner].row.interfaceRole != candidate.row.interfaceRole) {
                why = "partner " + std::to_string(partner) + " has another role";
            }
            if (!why.empty()) {
                refuse(candidate, why);
                changed = true;
            }
        }
    }

    // Partner indexes now count among the accepted rows.
    std::vector<size_t> position(candidates.size(), 0);
    for (const Candidate& candidate : candidates) {
        if (candidate.accepted) {
            position[candidate.fileIndex] = load.rows.size();
            load.rows.push_back(candidate.row);
        }
    }
    for (UsbDeviceEntry& row : load.rows) {
        if (row.hasPartner != 0) {
            row.partnerIndex = static_cast<uint16_t>(position[row.partnerIndex]);
        }
    }
    return load;
}

DeviceRowsLoad LoadDeviceRowsFile(const std::filesystem::path& path,
                                  const std::vector<UsbDeviceEntry>& existing) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    const std::string name = path.string();
    if (std::filesystem::file_size(path, error) > kMaxFileBytes || error) {
        return {{}, {name + ": unreadable or larger than 1 MiB; no rows taken from it"}};
    }
    const std::string text = JsonFile::readjsonFile(path, kMaxFileBytes);
    if (JsonFile::ParseJson(text).isNull()) {
        return {{}, {name + ": not JSON; no rows taken from it"}};
    }
    return ParseDeviceRows(text, name, existing);
}

std::vector<std::string> InstallDeviceRowsFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> errors;
    for (const auto& file : files) {
        DeviceRowsLoad load = LoadDeviceRowsFile(file, UsbDeviceTable());
        AppendUsbDeviceRows(load.rows);
        errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    }
    return errors;
}

std::vector<std::filesystem::path> DataDeviceRowsFiles() {
    return {DataFolders::DefaultDataFolder() / kDeviceRowsFileName,
            DataFolders::UserDataHome() / DataFolders::kProductName / kDeviceRowsFileName};
}
