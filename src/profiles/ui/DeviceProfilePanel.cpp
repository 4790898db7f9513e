#include "profiles/ui/DeviceProfilePanel.h"

#include <json/value.h>

#include <array>

#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CPaintManagerUI.h"
#include "lighting/AudioStyleFile.h"
#include "platform/JsonFile.h"

namespace {

const QString kCombo = QStringLiteral("device_profile_combo");
const QString kNameEdit = QStringLiteral("device_profile_name_edit");
const QString kMenu = QStringLiteral("profile_menu_layout");
constexpr std::array<const char*, 8> kTabs = {
    "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};
constexpr std::array<const char*, 9> kButtons = {
    "device_add_btn",    "device_sub_btn",    "device_copy_btn",
    "device_import_btn", "device_export_btn", "device_profile_edit_save_btn",
    "device_reset_btn",  "default_btn",       "profile_fun_spread_btn"};
// Device kinds whose tabs differ from the layout's.
constexpr int kKindKeyboard = 1;
constexpr int kKindMousePad = 3;
constexpr int kKindHeadset = 7;

// The message of a refused rename: a taken or blank name as the message window has always
// said it, anything else so that no refusal passes in silence.
const char* RenameRefusalKey(ProfileListResult result) {
    switch (result) {
        case ProfileListResult::NameTaken:
            return "message_text_5";
        case ProfileListResult::NameBlank:
            return "message_text_25";
        case ProfileListResult::NameInvalid:
            return "profile_name_invalid_text";
        default:
            return "profile_rename_failed_text";
    }
}

const char* ExportRefusalKey(ProfileListResult result) {
    switch (result) {
        case ProfileListResult::ExportTargetUnsafe:
            return "profile_export_unsafe_text";
        case ProfileListResult::ProfileUnreadable:
            return "profile_export_unreadable_text";
        default:
            return "profile_export_failed_text";
    }
}

}  // namespace

DeviceProfilePanel::DeviceProfilePanel(dui::CControlUI& devicePage) : page(devicePage) {
    applyTimer.setSingleShot(true);
    applyTimer.setInterval(kApplyDelayMs);
    connect(&applyTimer, &QTimer::timeout, this, [this] { ApplySelectedProfile(); });
}

dui::CControlUI* DeviceProfilePanel::Find(const QString& name) const {
    return page.FindControl(name);
}

void DeviceProfilePanel::SetPaths(const std::filesystem::path& dataFolder,
                                  const std::filesystem::path& defaultProfile,
                                  const std::filesystem::path& palette) {
    store.SetPaths(dataFolder, defaultProfile);
    paletteFile = palette;
}

void DeviceProfilePanel::SetAudioFiles(const std::filesystem::path& user,
                                       const std::filesystem::path& defaults) {
    audioFile = user;
    defaultAudioFile = defaults;
}

void DeviceProfilePanel::InitProfileList() {
    store.InitProfileList();
    ShowList(store.GetSelectedIndex());
    const auto show = [this](const char* name, bool visible) {
        if (dui::CControlUI* tab = Find(QLatin1String(name))) {
            tab->SetVisible(visible);
        }
    };
    if (deviceKind == kKindKeyboard) {
        show("cursor_Op_tab", false);
    } else if (deviceKind == kKindMousePad || deviceKind == kKindHeadset) {
        for (const char* name : {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}) {
            show(name, false);
        }
        for (const char* name : {"6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}) {
            show(name, deviceKind == kKindHeadset);
        }
    }
}

void DeviceProfilePanel::ShowStoredSelection() {
    if (store.OpenProfileList() == ProfileListResult::Ok) {
        ShowList(store.GetSelectedIndex());
    }
}

void DeviceProfilePanel::SelectOpTab(int n) {
    for (size_t i = 0; i < kTabs.size(); ++i) {
        if (auto* tab = dynamic_cast<dui::COptionUI*>(Find(QLatin1String(kTabs[i])))) {
            tab->Selected(static_cast<int>(i) + 1 == n, false);
        }
    }
}

int DeviceProfilePanel::SelectedIndex() const {
    auto* combo = dynamic_cast<dui::CComboUI*>(Find(kCombo));
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void DeviceProfilePanel::ShowList(int index) {
    auto* combo = dynamic_cast<dui::CComboUI*>(Find(kCombo));
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    const auto entries = store.Entries();
    for (const ProfileEntry& entry : entries) {
        auto* item = new dui::CListLabelElementUI;
        const QString name = QString::fromStdString(entry.name);
        item->SetText(name);
        item->SetUserData(name);
        item->SetFixedHeight(kItemHeight);
        combo->Add(item);
    }
    if (index >= 0 && index < static_cast<int>(entries.size())) {
        combo->SelectItem(index, false, false);
        if (dui::CControlUI* edit = Find(kNameEdit)) {
            edit->SetText(QString::fromStdString(entries[static_cast<size_t>(index)].name));
        }
    }
}

bool DeviceProfilePanel::Notify(const dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return false;
    }
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT && name == kCombo) {
        applyTimer.start();  // a further choice within the delay starts it again
        return true;
    }
    if (msg.sType != dui::DUI_MSGTYPE_CLICK) {
        return false;
    }
    for (const char* button : kButtons) {
        if (name == QLatin1String(button)) {
            OnClick(name);
            return true;
        }
    }
    return false;
}

void DeviceProfilePanel::ApplySelectedProfile() {
    applyTimer.stop();
    const int index = SelectedIndex();
    if (index < 0 || store.SelectProfile(index) != ProfileListResult::Ok) {
        return;
    }
    if (dui::CControlUI* edit = Find(kNameEdit)) {
        edit->SetText(QString::fromStdString(store.Entries()[static_cast<size_t>(index)].name));
    }
    if (device.apply) {
        device.apply(store.GetCurrentProfileId());
    }
}

bool DeviceProfilePanel::Confirmed(const char* key) const {
    return services.confirm && services.confirm(QLatin1String(key));
}

void DeviceProfilePanel::OnClick(const QString& name) {
    const int index = SelectedIndex();
    if (name == QLatin1String("profile_fun_spread_btn")) {
        if (dui::CControlUI* menu = Find(kMenu)) {
            menu->SetVisible(!menu->IsVisible());
        }
    } else if (name == QLatin1String("device_add_btn")) {
        if (Confirmed("message_text_27") && store.NewProfile() == ProfileListResult::Ok) {
            ShowList(index);
        }
    } else if (name == QLatin1String("device_sub_btn")) {
        const std::string active = store.GetCurrentProfileId();
        if (Confirmed("message_text_29") && store.DeleteProfileAt(index) == ProfileListResult::Ok) {
            ShowList(store.GetSelectedIndex());
            // The device's own profile is gone: it takes the one the list selects now, or its
            // next change would be saved to a file that no list names.
            if (store.GetCurrentProfileId() != active && device.apply) {
                device.apply(store.GetCurrentProfileId());
            }
        }
    } else if (name == QLatin1String("device_copy_btn")) {
        if (Confirmed("message_text_26") && store.CopyProfileAt(index) == ProfileListResult::Ok) {
            ShowList(index);
        }
    } else if (name == QLatin1String("device_import_btn")) {
        Import();
    } else if (name == QLatin1String("device_export_btn")) {
        Export();
    } else if (name == QLatin1String("device_profile_edit_save_btn")) {
        Rename();
    } else if (name == QLatin1String("device_reset_btn")) {
        Reset();
    } else if (name == QLatin1String("default_btn")) {
        if (Confirmed("message_text_22") && device.restoreFactorySettings) {
            device.restoreFactorySettings();
        }
    }
}

void DeviceProfilePanel::Import() {
    if (SelectedIndex() < 0 || !services.openProfileFile) {
        return;
    }
    const QString path = services.openProfileFile();
    if (path.isEmpty()) {
        return;
    }
    // Only a profile written by this program: both members it always writes at the root.
    const Json::Value root = JsonFile::ReadJson(path.toStdString());
    if (!root.isObject() || !root.isMember("profilename") || !root.isMember("profileUUID")) {
        return;
    }
    if (store.ImportProfile(path.toStdString()) == ProfileListResult::Ok) {
        ShowList(SelectedIndex());
    }
}

void DeviceProfilePanel::Export() {
    const int index = SelectedIndex();
    if (index < 0 || !services.saveProfileFile) {
        return;
    }
    const QString path = services.saveProfileFile();
    if (path.isEmpty()) {
        return;
    }
    // The save dialog has asked before an existing file is replaced.
    const ProfileListResult result = store.ExportProfileAt(index, path.toStdString(), true);
    if (result != ProfileListResult::Ok && services.message) {
        services.message(QLatin1String(ExportRefusalKey(result)));
    }
}

void DeviceProfilePanel::Rename() {
    const int index = SelectedIndex();
    dui::CControlUI* edit = Find(kNameEdit);
    if (index < 0 || edit == nullptr || edit->GetText().isEmpty()) {
        return;
    }
    const ProfileListResult result = store.RenameProfileAt(index, edit->GetText().toStdString());
    if (result != ProfileListResult::Ok && services.message) {
        services.message(QLatin1String(RenameRefusalKey(result)));
    }
    // A refused name does not stay in the edit, where it would pass for the profile's name.
    ShowList(index);
}

void DeviceProfilePanel::Reset() {
    const int index = SelectedIndex();
    if (index < 0 || !Confirmed("message_text_22")) {
        return;
    }
    if (store.ResetProfileAt(index) != ProfileListResult::Ok) {
        return;  // nothing was reset: the palette keeps its colours too
    }
    std::error_code error;
    std::filesystem::remove(paletteFile, error);
    if (!audioFile.empty() && !ResetAudioFile(audioFile, defaultAudioFile) && services.message) {
        services.message(QStringLiteral("audio_file_reset_failed_text"));
    }
    if (store.SelectProfile(index) == ProfileListResult::Ok && device.apply) {
        device.apply(store.GetCurrentProfileId());
    }
}
