// moskeralctl --family mouse shoot: the four guns of shooting data in the mouse's data folder
// (restored from their defaults when missing or unusable), and sending them to the mouse.

#include <json/value.h>

#include <array>
#include <ostream>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "CtlMouse.h"
#include "macros/ShootData.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl --family mouse shoot list [--gun 1-4]\n"
    "       moskeralctl --family mouse shoot upload\n";

std::array<Json::Value, Shoot::kGunCount> ReadGuns(const std::filesystem::path& folder) {
    std::array<Json::Value, Shoot::kGunCount> guns;
    for (int gun = 0; gun < Shoot::kGunCount; ++gun) {
        guns[static_cast<size_t>(gun)] = JsonFile::ReadJson(Shoot::GunFile(folder, gun));
    }
    return guns;
}

int List(CtlContext& context, const std::array<Json::Value, Shoot::kGunCount>& guns,
         std::optional<int> only) {
    std::ostream& out = *context.out;
    Json::Value all(Json::arrayValue);
    for (int gun = 0; gun < Shoot::kGunCount; ++gun) {
        if (only && *only != gun) {
            continue;
        }
        const Json::Value& document = guns[static_cast<size_t>(gun)];
        Json::Value bullets(Json::arrayValue);
        if (!context.json) {
            out << "gun " << gun + 1 << ": " << JsonAccess::Member(document, "Events").size()
                << " events\n";
        }
        for (int bullet = 0; bullet < Shoot::kBulletCount; ++bullet) {
            const Shoot::Bullet b = Shoot::ReadBullet(document, bullet);
            if (context.json) {
                Json::Value row;
                row["x"] = b.left ? -b.x : b.x;
                row["y"] = b.up ? -b.y : b.y;
                row["delay"] = b.delay;
                bullets.append(row);
                continue;
            }
            out << "  bullet " << bullet + 1 << ": " << (b.left ? "left " : "right ") << b.x << ", "
                << (b.up ? "up " : "down ") << b.y << ", " << b.delay << " ms\n";
        }
        if (context.json) {
            Json::Value row;
            row["gun"] = gun + 1;
            row["bullets"] = bullets;
            all.append(row);
        }
    }
    if (context.json) {
        out << JsonFile::StyledText(all);
    }
    return kExitOk;
}

int Upload(CtlContext& context, const std::array<Json::Value, Shoot::kGunCount>& guns) {
    const auto table = Shoot::BuildShootTable(guns);
    if (!table) {
        *context.err << "moskeralctl: the four guns together pass the mouse's 65535-byte table\n";
        return kExitUsage;
    }
    CtlMouse mouse;
    if (const int status = OpenMouse(context, mouse); status != kExitOk) {
        return status;
    }
    if (const int result = mouse.controller->UploadShootTable(*table); result != kCommandSuccess) {
        return ReportDeviceError(context, "WriteBlock56", result);
    }
    *context.out << "sent " << table->size() << " bytes of shooting data\n";
    return kExitOk;
}

int ShootCommand(CtlContext& context) {
    const auto& args = context.args;
    if (!IsMouseFamily(context) || args.empty() ||
        (args[0] != "list" && !(args[0] == "upload" && args.size() == 1))) {
        *context.err << kUsage;
        return kExitUsage;
    }
    std::optional<int> gun;
    if (args[0] == "list") {
        std::map<std::string, std::string> options;
        if (!ParseNamedOptions(context, kUsage, {"--gun"}, options)) {
            return kExitUsage;
        }
        if (options.count("--gun")) {
            gun = CtlNumber(options["--gun"], 1, Shoot::kGunCount);
            if (!gun) {
                *context.err << "moskeralctl: --gun takes 1-4\n" << kUsage;
                return kExitUsage;
            }
            *gun -= 1;
        }
    }
    const auto folder = DataFolders::DeviceDataFolder("mouse");
    if (!Shoot::EnsureGunFiles(folder, DataFolders::DefaultDataFolder())) {
        *context.err << "moskeralctl: a gun's shooting data could not be restored in "
                     << folder.string() << '\n';
        return kExitDeviceError;
    }
    const auto guns = ReadGuns(folder);
    return args[0] == "list" ? List(context, guns, gun) : Upload(context, guns);
}

CtlCommandRegistration reg("shoot",
                           "list [--gun 1-4]|upload  the mouse's shooting macros (--family mouse)",
                           ShootCommand);

}  // namespace
