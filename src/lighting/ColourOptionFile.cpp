#include "lighting/ColourOptionFile.h"

#include <cstdio>

#include "platform/JsonFile.h"

namespace {

constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelection = "palletDialogcoloroption_selectitem";
constexpr const char* kFavourites = "palletDialogcollectcoloroption";
constexpr const char* kFavouriteSelection = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kColour = "color";
constexpr const char* kUserData = "UserData";

const Json::Value& Member(const Json::Value& object, const char* key) {
    static const Json::Value null;
    return object.isObject() && object.isMember(key) ? object[key] : null;
}

std::optional<int> Selection(const Json::Value& info, const char* key) {
    const Json::Value& value = Member(info, key);
    return value.isInt() ? std::optional<int>(value.asInt()) : std::nullopt;
}

ColourOptionFile::Slots ReadSlots(const Json::Value& info, const char* key) {
    ColourOptionFile::Slots slots{};
    const Json::Value& list = Member(info, key);
    if (!list.isArray()) {
        return slots;
    }
    for (Json::ArrayIndex i = 0; i < list.size() && i < ColourOptionFile::kSlots; ++i) {
        const Json::Value& colour = Member(list[i], kColour);
        if (colour.isString()) {
            slots[i].colour = ColourOptionFile::ParseColour(colour.asString());
        }
        const Json::Value& userData = Member(list[i], kUserData);
        if (userData.isString()) {
            slots[i].userData = userData.asString();
        }
    }
    return slots;
}

Json::Value& InfoOf(Json::Value& root) {
    if (!root.isObject()) {
        root = Json::Value(Json::objectValue);
    }
    Json::Value& info = root[kRoot];
    if (!info.isObject()) {
        info = Json::Value(Json::objectValue);
    }
    return info;
}

}  // namespace

bool ColourSlot::Filled() const {
    return userData == "1";
}

ColourOptionFile::ColourOptionFile(std::filesystem::path user, std::filesystem::path defaults)
    : userFile(std::move(user)), defaultFile(std::move(defaults)) {}

Json::Value ColourOptionFile::Load() {
    Json::Value root = ReadUserFile();
    if (root.isNull()) {
        root = JsonFile::ReadJson(defaultFile);
        if (!root.isNull()) {
            Write(root);
        }
    }
    const Json::Value& info = Member(root, kRoot);
    presets = ReadSlots(info, kPresets);
    favourites = ReadSlots(info, kFavourites);
    selectedPreset = Selection(info, kPresetSelection);
    selectedFavourite = Selection(info, kFavouriteSelection);
    return root;
}

bool ColourOptionFile::WriteSlots(const char* listKey, const char* selectionKey, const Slots& slots,
                                  int selected, bool withUserData) const {
    Json::Value root = ReadUserFile();
    Json::Value& info = InfoOf(root);
    Json::Value list(Json::arrayValue);
    for (const ColourSlot& slot : slots) {
        Json::Value element(Json::objectValue);
        element[kColour] = ColourText(slot.colour);
        if (withUserData) {
            element[kUserData] = slot.userData;
        }
        list.append(element);
    }
    info[listKey] = list;
    info[selectionKey] = selected;
    return Write(root);
}

bool ColourOptionFile::SavePresets(const Slots& slots, int selected) {
    if (!WriteSlots(kPresets, kPresetSelection, slots, selected, false)) {
        return false;
    }
    presets = slots;
    selectedPreset = selected;
    return true;
}

bool ColourOptionFile::SaveFavourites(const Slots& slots, int selected) {
    if (!WriteSlots(kFavourites, kFavouriteSelection, slots, selected, true)) {
        return false;
    }
    favourites = slots;
    selectedFavourite = selected;
    return true;
}

std::optional<size_t> ColourOptionFile::AddFavourite(uint32_t colour) {
    for (size_t i = 0; i < kSlots; ++i) {
        if (favourites[i].Filled()) {
            continue;
        }
        Slots slots = favourites;
        slots[i] = {colour, "1"};
        if (!SaveFavourites(slots, selectedFavourite.value_or(0))) {
            return std::nullopt;
        }
        return i;
    }
    return std::nullopt;
}

std::string ColourOptionFile::ColourText(uint32_t colour) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

uint32_t ColourOptionFile::ParseColour(const std::string& text) {
    uint32_t value = 0;
    for (size_t i = 0; i < text.size() && i < 8; ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

Json::Value ColourOptionFile::ReadUserFile() const {
    return JsonFile::ReadJson(userFile);
}

bool ColourOptionFile::Write(const Json::Value& root) const {
    return JsonFile::WriteJson(userFile, root);
}
