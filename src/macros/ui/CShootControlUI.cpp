#include "macros/ui/CShootControlUI.h"

#include <algorithm>

#include "dui/CButtonUI.h"
#include "dui/CContainerUI.h"
#include "dui/CControlUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"

namespace {

const QString kGunOption = QStringLiteral("shoot_gun_op_");
const QString kBulletOption = QStringLiteral("bullet_op_");
const QString kGunPictures = QStringLiteral("shoot_image_display_switch");
const QString kBulletIndex = QStringLiteral("bullet_select_index");
const QString kXEdit = QStringLiteral("bullet_x_eidt");
const QString kYEdit = QStringLiteral("bullet_y_eidt");
const QString kBulletDelayEdit = QStringLiteral("bullet_delay_eidt");
const QString kXCheck = QStringLiteral("bullet_x_check");
const QString kYCheck = QStringLiteral("bullet_y_check");

// The number after `prefix`, or -1.
int IndexAfter(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix)) {
        return -1;
    }
    bool ok = false;
    const int index = name.mid(prefix.size()).toInt(&ok);
    return ok ? index : -1;
}

// Leading decimal digits, as the edits are read; 0 when there are none.
int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    int end = 0;
    while (end < trimmed.size() && (trimmed[end].isDigit() || (end == 0 && trimmed[end] == '-'))) {
        ++end;
    }
    return std::clamp(trimmed.left(end).toLongLong(), 0LL, 65535LL) & 0xFFFF;
}

}  // namespace

CShootControlUI::CShootControlUI(dui::CControlUI& pageIn) : page(pageIn) {}

template <typename T>
T* CShootControlUI::Find(const QString& name) const {
    return dynamic_cast<T*>(page.FindControl(name));
}

void CShootControlUI::Tell(const QString& text) const {
    if (host.message) {
        host.message(text);
    } else {
        DebugLog::Write(text.toStdString());
    }
}

void CShootControlUI::InitShootControls() {
    if (!Shoot::EnsureGunFiles(userFolder, defaultFolder)) {
        DebugLog::Write("shooting data: a gun could not be restored from " +
                        defaultFolder.string());
    }
}

void CShootControlUI::SelectGun(int gun) {
    selectedGun = std::clamp(gun, 0, Shoot::kGunCount - 1);
    for (int g = 0; g < Shoot::kGunCount; ++g) {
        if (auto* option = Find<dui::COptionUI>(kGunOption + QString::number(g))) {
            option->Selected(g == selectedGun, false);
        }
    }
    if (auto* pictures = Find<dui::CTabLayoutUI>(kGunPictures)) {
        pictures->SelectItem(selectedGun, false);
    }
}

void CShootControlUI::SelectBullet(int bullet) {
    selectedBullet = std::clamp(bullet, 0, Shoot::kBulletCount - 1);
    for (int b = 0; b < Shoot::kBulletCount; ++b) {
        if (auto* option = Find<dui::COptionUI>(kBulletOption + QString::number(b))) {
            option->Selected(b == selectedBullet, false);
        }
    }
    if (dui::CControlUI* index = page.FindControl(kBulletIndex)) {
        index->SetText(QString::number(selectedBullet + 1));
    }
    ShowBullet();
}

void CShootControlUI::ShowBullet() {
    const Shoot::Bullet bullet =
        Shoot::ReadBullet(JsonFile::ReadJson(GunPath(selectedGun)), std::max(selectedBullet, 0));
    if (auto* check = Find<dui::COptionUI>(kXCheck)) {
        check->Selected(bullet.left, false);
    }
    if (auto* check = Find<dui::COptionUI>(kYCheck)) {
        check->Selected(bullet.up, false);
    }
    UpdateXDirectionText();
    UpdateYDirectionText();
    const std::pair<const QString&, int> edits[] = {
        {kXEdit, bullet.x}, {kYEdit, bullet.y}, {kBulletDelayEdit, bullet.delay}};
    for (const auto& [name, value] : edits) {
        if (dui::CControlUI* edit = page.FindControl(name)) {
            edit->SetText(QString::number(value));
        }
    }
}

void CShootControlUI::SaveBullet() {
    Json::Value document = JsonFile::ReadJson(GunPath(selectedGun));
    const auto number = [this](const QString& name) {
        const dui::CControlUI* edit = page.FindControl(name);
        return edit != nullptr ? LeadingNumber(edit->GetText()) : 0;
    };
    const auto checked = [this](const QString& name) {
        const auto* check = Find<dui::COptionUI>(name);
        return check != nullptr && check->IsSelected();
    };
    Shoot::WriteBullet(document, std::max(selectedBullet, 0),
                       {number(kXEdit), number(kYEdit), number(kBulletDelayEdit), checked(kXCheck),
                        checked(kYCheck)});
    if (!JsonFile::WriteJson(GunPath(selectedGun), document)) {
        Tell(
            dui::CResourceManager::GetInstance().GetText(QStringLiteral("shoot_save_failed_text")));
    }
}

void CShootControlUI::ResetGun(int gun) {
    if (!Shoot::ResetGun(userFolder, defaultFolder, gun)) {
        Tell(dui::CResourceManager::GetInstance().GetText(
            QStringLiteral("shoot_reset_failed_text")));
    }
    SelectBullet(selectedBullet);
}

std::string CShootControlUI::ImportGun(const std::filesystem::path& path) {
    // The file comes from anywhere: it replaces the gun only when it is shooting data.
    const JsonReadResult read = JsonFile::ReadJsonFile(path);
    std::string problem = read.status == JsonReadStatus::Ok ? Shoot::CheckGunDocument(read.root)
                                                            : std::string("not a JSON file");
    if (problem.empty() && !JsonFile::WriteJson(GunPath(selectedGun), read.root)) {
        problem = "the gun's file could not be written";
    }
    SelectBullet(selectedBullet);
    return problem;
}

bool CShootControlUI::ExportGun(const std::filesystem::path& path) const {
    const Json::Value document = JsonFile::ReadJson(GunPath(selectedGun));
    return !document.isNull() && JsonFile::WriteJson(path, document);
}

void CShootControlUI::UpdateXDirectionText() {
    if (auto* check = Find<dui::COptionUI>(kXCheck)) {
        check->SetText(check->IsSelected() ? QStringLiteral("mouse_move_to_left_text")
                                           : QStringLiteral("mouse_move_to_right_text"));
    }
}

void CShootControlUI::UpdateYDirectionText() {
    if (auto* check = Find<dui::COptionUI>(kYCheck)) {
        check->SetText(check->IsSelected() ? QStringLiteral("mouse_move_to_up_text")
                                           : QStringLiteral("mouse_move_to_down_text"));
    }
}

bool CShootControlUI::Notify(const dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return false;
    }
    const QString name = msg.pSender->GetName();
    const auto* option = dynamic_cast<const dui::COptionUI*>(msg.pSender);
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED) {
        if (const int gun = IndexAfter(name, kGunOption); gun >= 0) {
            if (option != nullptr && option->IsSelected()) {
                SelectGun(gun);
                ShowBullet();
            }
            return true;
        }
        if (const int bullet = IndexAfter(name, kBulletOption); bullet >= 0) {
            if (option != nullptr && option->IsSelected()) {
                SelectBullet(bullet);
            }
            return true;
        }
        if (name == kXCheck) {
            UpdateXDirectionText();
            return true;
        }
        if (name == kYCheck) {
            UpdateYDirectionText();
            return true;
        }
        return false;
    }
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS &&
        (name == kXEdit || name == kYEdit || name == kBulletDelayEdit)) {
        SaveBullet();
        return true;
    }
    if (msg.sType != dui::DUI_MSGTYPE_CLICK) {
        return false;
    }
    if (name == QLatin1String("bullet_selected_prev")) {
        PreviousBullet();
    } else if (name == QLatin1String("bullet_selected_next")) {
        NextBullet();
    } else if (name == QLatin1String("shootdate_reset_btn")) {
        ResetCurrentGun();
    } else if (name == QLatin1String("shootdate_import_btn")) {
        const std::filesystem::path path = host.openShootFile ? host.openShootFile() : "";
        if (!path.empty()) {
            if (const std::string problem = ImportGun(path); !problem.empty()) {
                Tell(dui::CResourceManager::GetInstance()
                         .GetText(QStringLiteral("shoot_import_refused_text"))
                         .arg(QString::fromStdString(problem)));
            }
        }
    } else if (name == QLatin1String("shootdate_export_btn")) {
        const std::filesystem::path path = host.saveShootFile ? host.saveShootFile() : "";
        if (!path.empty() && !ExportGun(path)) {
            Tell(dui::CResourceManager::GetInstance().GetText(
                QStringLiteral("shoot_export_failed_text")));
        }
    } else if (name == QLatin1String("shootdate_save_btn")) {
        if (host.upload) {
            host.upload();
        }
    } else {
        return false;
    }
    return true;
}
