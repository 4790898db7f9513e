#pragma once
// The mouse's shooting macros: four guns of 30 bullets, each gun a file "ShootData_<gun>.Shoot"
// whose "Events" hold six macro events per bullet (left press, release, horizontal move,
// vertical move with the bullet's pause, two zero moves). The guns go to the mouse as one macro
// table; imported files are checked before they replace a gun.

#include <json/value.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "macros/MacroEvent.h"

namespace Shoot {

inline constexpr int kGunCount = 4;
inline constexpr int kBulletCount = 30;
inline constexpr int kEventsPerBullet = 6;
inline constexpr int kPressDelay = 10;
inline constexpr int kMoveDelay = 5;
// A gun file of the program holds 180 events; an imported one may hold more, but not without
// end: the four guns share one table of at most 65535 bytes.
inline constexpr size_t kMaxGunEvents = 4000;

std::filesystem::path GunFile(const std::filesystem::path& folder, int gun);

struct Bullet {
    int x = 0;
    int y = 0;
    int delay = 0;
    bool left = false;  // the horizontal move goes left
    bool up = false;    // the vertical move goes up
    bool operator==(const Bullet&) const = default;
};

// Bullet b of a gun document; what is absent reads as 0 and "up".
Bullet ReadBullet(const Json::Value& document, int bullet);
// The bullet's six events into the document (made an object with "Events" when it is not);
// other members of the document stay.
void WriteBullet(Json::Value& document, int bullet, const Bullet& value);

// Why a document cannot be a gun ("" when it can): the root must be an object whose "Events"
// array holds at most kMaxGunEvents elements, each null or an object whose "Type", "Button"
// and "Delay" are integers (Delay 0-65535) and whose "Action" is "down" or "up".
std::string CheckGunDocument(const Json::Value& document);

// The events of a gun as the table carries them; a null element is four zero bytes.
std::vector<MacroEvent> GunEvents(const Json::Value& document);

// The table of the four guns, gun g at record g; nothing when it would pass 65535 bytes.
std::optional<std::vector<uint8_t>> BuildShootTable(const std::array<Json::Value, kGunCount>& guns);

// The gun files of `folder`; a gun whose file is missing or unusable is restored from
// `defaults` first. False when one could not be restored.
bool EnsureGunFiles(const std::filesystem::path& folder, const std::filesystem::path& defaults);
// The gun's file from `defaults` again; false (the user's file untouched) when the default is
// missing or unusable, or the write failed.
bool ResetGun(const std::filesystem::path& folder, const std::filesystem::path& defaults, int gun);

}  // namespace Shoot
