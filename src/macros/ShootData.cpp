#include "macros/ShootData.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "macros/MacroTable.h"
#include "platform/JsonFile.h"

namespace Shoot {

namespace {

const char* Direction(bool down) {
    return down ? "down" : "up";
}

Json::Value Event(int type, int button, bool down, int delay) {
    Json::Value event(Json::objectValue);
    event["Type"] = type;
    event["Button"] = button;
    event["Action"] = Direction(down);
    event["Delay"] = delay;
    return event;
}

bool IsDown(const Json::Value& event) {
    std::string action = JsonAccess::Text(JsonAccess::Member(event, "Action"));
    for (char& c : action) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return action == "down";
}

int IntegerOf(const Json::Value& event, const char* member) {
    return static_cast<int>(std::clamp<int64_t>(
        JsonAccess::Integer(JsonAccess::Member(event, member)), INT32_MIN, INT32_MAX));
}

}  // namespace

std::filesystem::path GunFile(const std::filesystem::path& folder, int gun) {
    return folder / ("ShootData_" + std::to_string(gun) + ".Shoot");
}

Bullet ReadBullet(const Json::Value& document, int bullet) {
    const Json::Value& events = JsonAccess::Member(document, "Events");
    const size_t first = static_cast<size_t>(bullet) * kEventsPerBullet;
    const Json::Value& horizontal = JsonAccess::Element(events, first + 2);
    const Json::Value& vertical = JsonAccess::Element(events, first + 3);
    Bullet value;
    value.x = IntegerOf(horizontal, "Button");
    value.y = IntegerOf(vertical, "Button");
    value.delay = IntegerOf(vertical, "Delay");
    value.left = IsDown(horizontal);
    value.up = IsDown(vertical);
    return value;
}

void WriteBullet(Json::Value& document, int bullet, const Bullet& value) {
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    Json::Value& events = JsonAccess::ArrayMember(document, "Events");
    const auto first = static_cast<Json::ArrayIndex>(bullet * kEventsPerBullet);
    if (events.size() < first + kEventsPerBullet) {
        events.resize(first + kEventsPerBullet);
    }
    events[first] = Event(kMacroEventMouseButton, 1, true, kPressDelay);
    events[first + 1] = Event(kMacroEventMouseButton, 1, false, 0);
    events[first + 2] = Event(kMacroEventMoveHorizontal, value.x, value.left, kMoveDelay);
    events[first + 3] = Event(kMacroEventMoveVertical, value.y, value.up, value.delay);
    events[first + 4] = Event(kMacroEventMoveHorizontal, 0, value.left, 0);
    events[first + 5] = Event(kMacroEventMoveVertical, 0, value.up, 0);
}

std::string CheckGunDocument(const Json::Value& document) {
    if (!document.isObject()) {
        return "not a shooting data document";
    }
    const Json::Value& events = JsonAccess::Member(document, "Events");
    if (!events.isArray()) {
        return "no \"Events\" list";
    }
    if (events.size() > kMaxGunEvents) {
        return "too many events";
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        const Json::Value& event = events[i];
        if (event.isNull()) {
            continue;
        }
        if (!event.isObject()) {
            return "an event that is not an object";
        }
        for (const char* member : {"Type", "Button", "Delay"}) {
            if (!JsonAccess::Member(event, member).isIntegral()) {
                return std::string("an event whose \"") + member + "\" is not a whole number";
            }
        }
        const int64_t delay = JsonAccess::Integer(JsonAccess::Member(event, "Delay"));
        if (delay < 0 || delay > kMaxMacroDelay) {
            return "a delay outside 0-65535";
        }
        const std::string action = JsonAccess::Text(JsonAccess::Member(event, "Action"));
        if (action != "down" && action != "up") {
            return "an event whose \"Action\" is neither \"down\" nor \"up\"";
        }
    }
    return {};
}

std::vector<MacroEvent> GunEvents(const Json::Value& document) {
    std::vector<MacroEvent> events;
    // By index: an array written past its end holds the elements before as nulls, which its
    // iterators skip but the table carries.
    const Json::Value& stored = JsonAccess::Member(document, "Events");
    for (Json::ArrayIndex i = 0; stored.isArray() && i < stored.size(); ++i) {
        events.push_back(MacroEvent::FromJson(stored[i]));
    }
    return events;
}

std::optional<std::vector<uint8_t>> BuildShootTable(
    const std::array<Json::Value, kGunCount>& guns) {
    std::vector<std::vector<MacroEvent>> records;
    for (const Json::Value& gun : guns) {
        records.push_back(GunEvents(gun));
    }
    return EncodeMacroTable(records);
}

bool ResetGun(const std::filesystem::path& folder, const std::filesystem::path& defaults, int gun) {
    const Json::Value source = JsonFile::ReadJson(GunFile(defaults, gun));
    if (!CheckGunDocument(source).empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return JsonFile::WriteJson(GunFile(folder, gun), source);
}

bool EnsureGunFiles(const std::filesystem::path& folder, const std::filesystem::path& defaults) {
    bool all = true;
    for (int gun = 0; gun < kGunCount; ++gun) {
        if (CheckGunDocument(JsonFile::ReadJson(GunFile(folder, gun))).empty()) {
            continue;
        }
        all = ResetGun(folder, defaults, gun) && all;
    }
    return all;
}

}  // namespace Shoot
