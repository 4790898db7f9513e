#include "ui/CSetWnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <array>

#include "app/Autostart.h"
#include "app/LanguageList.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CDialogBuilder.h"
#include "dui/CListUI.h"
#include "dui/CMenuWnd.h"
#include "platform/DataFolders.h"
#include "platform/DebugLog.h"
#include "platform/JsonFile.h"
#include "platform/qt/RegisteredMessage.h"
#include "ui/CCircleProgressUI.h"
#include "ui/CUpdateInfoListItemUI.h"

using dui::CControlUI;
using dui::TNotifyUI;

namespace {

constexpr const char* kRowLayout = "XML/CustomControlXML/UpdateInfoListItem.xml";

bool Is(const CControlUI* control, const char* name) {
    return control != nullptr &&
           control->GetName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Waiting, downloading, downloaded and installing; a row with nothing to do (0) or one that
// ended (7, 8) or only offers an update (1, 2) never holds the window.
bool IsUpdating(const CUpdateInfoListItemUI* row) {
    return row->GetStatus() >= 3 && row->GetStatus() <= 6;
}

}  // namespace

dui::UINT CSetWnd::SettingsForwardMessage() {
    static const dui::UINT number = RegisterWindowMessage("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}");
    return number;
}

std::filesystem::path CSetWnd::LanguageConfigFile() {
    return std::filesystem::path(dui::CPaintManagerUI::GetInstancePath().toStdString()) /
           "DefaultData" / "Language.config";
}

QString CSetWnd::VersionText(const ComponentEntry& component) {
    if (!component.versionText.empty()) {
        return QString::fromStdString(component.versionText);
    }
    // A device's release number is binary-coded decimal: 0x0102 is version 1.02.
    return QStringLiteral("V%1.%2")
        .arg(component.version >> 8, 0, 16)
        .arg(component.version & 0xFF, 2, 16, QChar('0'));
}

void CSetWnd::InitWindow() {
    resize(m_pm.ScaleSize(QSize(setwnd::kWidth, setwnd::kHeight)));
}

CControlUI* CSetWnd::CreateControl(const QString& className) {
    if (className.compare(QLatin1String("CircleProgress"), Qt::CaseInsensitive) == 0) {
        return new CCircleProgressUI();
    }
    return nullptr;
}

void CSetWnd::SetDpi(int dpi) {
    constexpr std::array kDpis{48, 72, 96, 120, 144, 168, 192};
    if (std::find(kDpis.begin(), kDpis.end(), dpi) == kDpis.end()) {
        DebugLog::Write("SET_WND DPI SET ERROR");
        dpi = 96;
    }
    if (dpi == m_dpi) {
        return;
    }
    m_dpi = dpi;
    m_pm.SetDPI(dpi);
    resize(m_pm.ScaleSize(QSize(setwnd::kWidth, setwnd::kHeight)));
}

void CSetWnd::SetOwnerAndLanguage(dui::WindowImplBase* owner, int languageIndex) {
    m_owner = owner;
    m_languageIndex = languageIndex;
    if (m_ready) {
        FillLanguageCombo();
    }
}

void CSetWnd::SetComponentList(std::vector<ComponentEntry> components) {
    m_components = std::move(components);
    auto* list =
        dynamic_cast<dui::CListUI*>(m_pm.FindControl(QStringLiteral("device_update_list_info")));
    if (list == nullptr) {
        return;
    }
    list->RemoveAll();
    for (const ComponentEntry& component : m_components) {
        auto* row = dynamic_cast<CUpdateInfoListItemUI*>(
            dui::CDialogBuilder().Create(QLatin1String(kRowLayout), {}, this, &m_pm));
        if (row == nullptr) {
            DebugLog::Write(std::string(kRowLayout) + " did not build an update row");
            return;
        }
        list->Add(row);
        if (CControlUI* name = row->FindControl(QStringLiteral("update_name"))) {
            name->SetResourceText(component.componentType == 0);
            name->SetText(component.componentType == 0
                              ? QStringLiteral("component_program_text")
                              : QString::fromStdString(component.productName));
        }
        row->SetOldVersion(VersionText(component));
        row->SetNewVersion(QString());
    }
}

std::vector<CUpdateInfoListItemUI*> CSetWnd::Rows() const {
    std::vector<CUpdateInfoListItemUI*> rows;
    auto* list =
        dynamic_cast<dui::CListUI*>(m_pm.FindControl(QStringLiteral("device_update_list_info")));
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        if (auto* row = dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(i))) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool CSetWnd::UpdateRunning() const {
    const auto rows = Rows();
    return std::any_of(rows.begin(), rows.end(), IsUpdating);
}

void CSetWnd::CloseUnlessUpdating() {
    if (UpdateRunning()) {
        DebugLog::Write("settings window: an update runs, the window stays open");
        return;
    }
    Close(0);
}

void CSetWnd::closeEvent(QCloseEvent* event) {
    if (!IsClosed() && UpdateRunning()) {
        event->ignore();
        return;
    }
    WindowImplBase::closeEvent(event);
}

void CSetWnd::ApplyUpdateReport(WPARAM report, LPARAM lParam) {
    const auto rows = Rows();
    const auto running = std::find_if(rows.begin(), rows.end(), IsUpdating);
    if (running == rows.end()) {
        return;
    }
    CUpdateInfoListItemUI* row = *running;
    switch (report) {
        case 1: {
            row->SetOldVersion(row->GetNewVersion());
            row->SetNewVersion(QString());
            row->SetStatus(7);
            row->SetChecked(false);
            m_updateResult = 0;
            const bool moreChosen = std::any_of(rows.begin(), rows.end(), [](auto* other) {
                return other->IsChecked() && other->GetStatus() != 7;
            });
            if (moreChosen) {
                return;
            }
            bool offered = false;
            for (CUpdateInfoListItemUI* other : rows) {
                if (other->GetStatus() != 7) {
                    other->SetCheckEnabled(true);
                    offered = true;
                }
            }
            ShowStatus(offered ? 1 : 4);
            break;
        }
        case 2:
            if (m_updateResult != 0 && m_updateResult != 1) {
                row->SetStatus(8);
            }
            break;
        case 3:
            m_updateResult = -1;
            row->SetStatus(8);
            break;
        case 4:
            row->SetProgress(static_cast<int>(lParam));
            break;
        default:
            break;
    }
}

void CSetWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == dui::DUI_MSGTYPE_WINDOWINIT) {
        OnWindowInit();
    } else if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED) {
        if (Is(msg.pSender, "check_name_select")) {
            OnCheckChanged();
        } else if (Is(msg.pSender, "autostart_check")) {
            auto* check = dynamic_cast<dui::COptionUI*>(msg.pSender);
            OnAutostartChanged(check != nullptr && check->IsSelected());
        }
    } else if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT &&
               Is(msg.pSender, "Language_combox_info")) {
        auto* combo = dynamic_cast<dui::CComboUI*>(msg.pSender);
        if (combo != nullptr && combo->GetCurSel() >= 0) {
            m_languageIndex = combo->GetCurSel();
            if (m_owner != nullptr) {
                m_owner->SendMessage(setwnd::kMsgLanguageChanged,
                                     static_cast<WPARAM>(m_languageIndex));
            }
        }
    }
    WindowImplBase::Notify(msg);
}

void CSetWnd::OnWindowInit() {
    m_ready = true;
    FillLanguageCombo();
    LoadLastCheckDate();
    if (auto* check =
            dynamic_cast<dui::COptionUI*>(m_pm.FindControl(QStringLiteral("autostart_check")))) {
        check->Selected(Autostart().IsEnabled(), false);
    }
    // Nothing is looked up anywhere: the display says so rather than pretending to check.
    ShowStatus(2);
    OnCheckChanged();
}

void CSetWnd::FillLanguageCombo() {
    auto* combo =
        dynamic_cast<dui::CComboUI*>(m_pm.FindControl(QStringLiteral("Language_combox_info")));
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    const LanguageList languages(LanguageConfigFile());
    for (const LanguageEntry& language : languages.Entries()) {
        auto* item = new dui::CListLabelElementUI();
        item->SetResourceText(true);
        item->SetText(QString::fromStdString(language.text));
        combo->Add(item);
    }
    combo->SelectItem(m_languageIndex, true, false);
}

void CSetWnd::LoadLastCheckDate() {
    const auto file = DataFolders::ProductDataFolder() / "updatetime.config";
    const Json::Value root = JsonFile::ReadJson(file);
    const Json::Value& value =
        JsonAccess::Member(JsonAccess::Member(root, "updatelasttime"), "value");
    if (!value.isNull()) {
        m_lastCheckDate = QString::fromStdString(JsonAccess::Text(value));
        return;
    }
    const QDate today = QDate::currentDate();
    m_lastCheckDate =
        QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    Json::Value document(Json::objectValue);
    document["updatelasttime"]["value"] = m_lastCheckDate.toStdString();
    if (!JsonFile::WriteJson(file, document)) {
        DebugLog::Write("updatetime.config could not be written");
    }
}

void CSetWnd::ShowStatus(int state) {
    m_statusState = state;
    CControlUI* ring = m_pm.FindControl(QStringLiteral("update_status_ring"));
    CControlUI* image = m_pm.FindControl(QStringLiteral("update_status_image"));
    CControlUI* text = m_pm.FindControl(QStringLiteral("Update_Status_text"));
    if (ring != nullptr) {
        ring->SetVisible(state == 0);
    }
    if (image != nullptr) {
        image->SetVisible(state != 0);
    }
    if (text == nullptr) {
        return;
    }
    static constexpr std::array<const char*, 4> kTexts{"GetUpdateInfoText", "HaveUpdateInfoText",
                                                       "NoUpdateInfoText", "ISUpdateINGText"};
    if (state >= 0 && state < static_cast<int>(kTexts.size())) {
        text->SetResourceText(true);
        text->SetText(QLatin1String(kTexts[static_cast<std::size_t>(state)]));
    } else if (state == 4) {
        text->SetResourceText(true);
        text->SetText(QStringLiteral("UpdateIsLastText"));
        const QString translated = text->GetText();
        text->SetResourceText(false);
        text->SetText(translated + m_lastCheckDate);
        if (m_owner != nullptr) {
            m_owner->SendMessage(setwnd::kMsgClearUpdateBadge);
        }
    }
}

void CSetWnd::OnCheckChanged() {
    bool anyChecked = false;
    for (CUpdateInfoListItemUI* row : Rows()) {
        anyChecked = anyChecked || row->IsChecked();
    }
    if (CControlUI* update = m_pm.FindControl(QStringLiteral("update_fw_and_ap"))) {
        update->SetEnabled(anyChecked);
        update->SetVisible(anyChecked);
    }
}

void CSetWnd::ConfirmChoice() {
    for (CUpdateInfoListItemUI* row : Rows()) {
        if (row->GetStatus() != 1 && row->GetStatus() != 2) {
            continue;
        }
        if (row->IsChecked()) {
            row->SetStatus(3);
        } else {
            row->SetCheckEnabled(false);
        }
    }
}

void CSetWnd::OnAutostartChanged(bool wanted) {
    const Autostart autostart;
    const bool done = wanted
                          ? autostart.Enable(QCoreApplication::applicationFilePath().toStdString())
                          : autostart.Disable();
    if (CControlUI* error = m_pm.FindControl(QStringLiteral("autostart_error"))) {
        error->SetVisible(!done);
    }
    if (!done) {
        DebugLog::Write("the autostart entry " + autostart.EntryPath().string() + " could not be " +
                        (wanted ? "written" : "removed"));
        if (auto* check = dynamic_cast<dui::COptionUI*>(
                m_pm.FindControl(QStringLiteral("autostart_check")))) {
            check->Selected(autostart.IsEnabled(), false);
        }
    }
}

void CSetWnd::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (Is(sender, "closebtn") || Is(sender, "laterbtn")) {
        CloseUnlessUpdating();
    } else if (Is(sender, "minbtn")) {
        Minimize();
    } else if (Is(sender, "setting_about_btn")) {
        // The owner opens it, as from its menu: reachable without a notification area too.
        if (m_owner != nullptr) {
            dui::MenuCmd about;
            about.szName = QStringLiteral("about_menu");
            m_owner->SendMessage(dui::WM_MENUCLICK, reinterpret_cast<WPARAM>(&about));
        }
    } else if (Is(sender, "set_in_update_wnd_btn")) {
        if (CControlUI* tip = m_pm.FindControl(QStringLiteral("update_tishi_layout"))) {
            tip->SetVisible(false);
        }
        resize(m_pm.ScaleSize(QSize(setwnd::kWidth, setwnd::kHeight)));
    } else if (Is(sender, "update_fw_and_ap")) {
        if (auto* tabs = dynamic_cast<dui::CTabLayoutUI*>(
                m_pm.FindControl(QStringLiteral("get_update_tab_layout")))) {
            tabs->SelectItem(1);
        }
    } else if (Is(sender, "update_OK_btn")) {
        ConfirmChoice();
        if (CControlUI* update = m_pm.FindControl(QStringLiteral("update_fw_and_ap"))) {
            update->SetEnabled(false);
        }
        if (auto* tabs = dynamic_cast<dui::CTabLayoutUI*>(
                m_pm.FindControl(QStringLiteral("get_update_tab_layout")))) {
            tabs->SelectItem(0);
        }
    }
}

LRESULT CSetWnd::HandleCustomMessage(dui::UINT message, WPARAM wParam, LPARAM lParam,
                                     bool& handled) {
    if (message == SettingsForwardMessage()) {
        ApplyUpdateReport(wParam, lParam);
        PostMessage(dui::WM_CLOSE);
        handled = true;
        return 0;
    }
    if (message == dui::WM_CLOSE) {
        CloseUnlessUpdating();
        handled = true;
        return 0;
    }
    handled = message == setwnd::kMsgLanguageChanged;
    if (handled) {
        if (m_statusState == 4) {
            ShowStatus(4);
        }
        update();
    }
    return 0;
}
