#pragma once
// The profile controls of a device page: the profile combo, the name edit, the fold-out profile
// menu with its buttons, and the page tabs. Runs the profile list operations with their
// confirmations and messages; a profile chosen in the combo is applied 400 ms later, to the
// device this panel belongs to, whichever device is on show by then.

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "dui/UIDefs.h"
#include "profiles/ProfileListStore.h"

namespace dui {
class CControlUI;
}

// What the panel asks of the program: confirmations and messages by language key, and the
// open and save dialogs (empty: cancelled).
struct ProfilePanelServices {
    std::function<bool(const QString& key)> confirm;
    std::function<void(const QString& key)> message;
    std::function<QString()> openProfileFile;
    std::function<QString()> saveProfileFile;
};

// What the panel's device does with a profile.
struct ProfilePanelDevice {
    // The profile with this identifier becomes the device's (reload, page, device writes).
    std::function<void(const std::string& identifier)> apply;
    // "default_btn": the device's factory settings into the active profile and to the device.
    std::function<void()> restoreFactorySettings;
};

class DeviceProfilePanel : public QObject {
public:
    static constexpr int kApplyDelayMs = 400;
    static constexpr int kItemHeight = 30;
    // The dialogs' filter.
    static constexpr const char* kProfileFilter = "Profile Files(*.json)";

    explicit DeviceProfilePanel(dui::CControlUI& page);

    void SetServices(ProfilePanelServices given) { services = std::move(given); }
    void SetDevice(ProfilePanelDevice given) { device = std::move(given); }
    void SetDeviceKind(int kind) { deviceKind = kind; }
    // The device data folder, its default profile, and the palette's colour file that a reset
    // removes.
    void SetPaths(const std::filesystem::path& dataFolder,
                  const std::filesystem::path& defaultProfile,
                  const std::filesystem::path& paletteFile);
    // The audio style file a reset rewrites from its default.
    void SetAudioFiles(const std::filesystem::path& user, const std::filesystem::path& defaults);
    // Creates the list on first use, fills the combo and selects the stored profile without
    // applying it; hides the tabs the device kind lacks.
    void InitProfileList();
    // Shows the list as the file has it now, with its stored selection, without applying it
    // (the device switched profile itself).
    void ShowStoredSelection();
    // Selects page tab n (1-8) and deselects the others.
    void SelectOpTab(int n);

    // Handles the panel's own notifications; false for any other.
    bool Notify(const dui::TNotifyUI& msg);
    // The delayed apply, at once (the timer's work).
    void ApplySelectedProfile();
    bool ApplyPending() const { return applyTimer.isActive(); }

    CProfileListStore& Store() { return store; }
    int SelectedIndex() const;

private:
    dui::CControlUI* Find(const QString& name) const;
    // Refills the combo from the list and selects `index` without notifying.
    void ShowList(int index);
    void OnClick(const QString& name);
    bool Confirmed(const char* key) const;
    void Import();
    void Export();
    void Rename();
    void Reset();

    dui::CControlUI& page;
    ProfilePanelServices services;
    ProfilePanelDevice device;
    CProfileListStore store;
    std::filesystem::path paletteFile;
    std::filesystem::path audioFile;
    std::filesystem::path defaultAudioFile;
    int deviceKind = 0;
    QTimer applyTimer;
};
