#pragma once
// The shooting tab of the mouse page ("ShootControl.xml", root "ShootControlItem"): gun and
// bullet selection, the selected bullet's distances, directions and pause, and a gun's reset,
// import and export. Every display reads the gun's file and every edit rewrites it; sending the
// guns to the mouse is the device object's job.

#include <QString>

#include <filesystem>
#include <functional>

#include "dui/UIDefs.h"
#include "macros/ShootData.h"

namespace dui {
class CControlUI;
}

// What the tab asks of the window: file names chosen by the user (empty: cancelled), messages
// (language keys or texts), and sending the guns to the mouse.
struct ShootControlHost {
    std::function<std::filesystem::path()> openShootFile;
    std::function<std::filesystem::path()> saveShootFile;
    std::function<void(const QString& text)> message;
    std::function<void()> upload;
};

class CShootControlUI {
public:
    static constexpr const char* kShootFilter = "Shoot Files(*.shoot)";

    // `page`: the page holding the controls, looked up by name on every use.
    explicit CShootControlUI(dui::CControlUI& page);

    void SetUserFolder(const std::filesystem::path& folder) { userFolder = folder; }
    void SetDefaultFolder(const std::filesystem::path& folder) { defaultFolder = folder; }
    void SetHost(ShootControlHost services) { host = std::move(services); }

    // Every gun gets a usable file (its default where missing or broken).
    void InitShootControls();
    void SelectGun(int gun);
    void SelectBullet(int bullet);
    void PreviousBullet() { SelectBullet(selectedBullet - 1); }
    void NextBullet() { SelectBullet(selectedBullet + 1); }
    void ShowBullet();
    // The edits and checks into the selected bullet, and the gun's file rewritten.
    void SaveBullet();
    void ResetGun(int gun);
    void ResetCurrentGun() { ResetGun(selectedGun); }
    // Replaces the selected gun with the file at `path` when it is usable shooting data; the
    // reason otherwise (nothing changed).
    std::string ImportGun(const std::filesystem::path& path);
    bool ExportGun(const std::filesystem::path& path) const;
    void UpdateXDirectionText();
    void UpdateYDirectionText();

    // The tab's notifications; false for any other.
    bool Notify(const dui::TNotifyUI& msg);

    int SelectedGun() const { return selectedGun; }
    int SelectedBullet() const { return selectedBullet; }
    const std::filesystem::path& UserFolder() const { return userFolder; }

private:
    template <typename T>
    T* Find(const QString& name) const;
    std::filesystem::path GunPath(int gun) const { return Shoot::GunFile(userFolder, gun); }
    void Tell(const QString& text) const;

    dui::CControlUI& page;
    std::filesystem::path userFolder;
    std::filesystem::path defaultFolder;
    ShootControlHost host;
    int selectedGun = 0;
    int selectedBullet = -1;
};
