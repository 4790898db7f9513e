#include "ui/CUpdateInfoListItemUI.h"

#include "dui/CButtonUI.h"
#include "dui/CPaintManagerUI.h"

using dui::CControlUI;

namespace {

constexpr std::array<const char*, 7> kPartNames{"updateRev",
                                                "OldRev",
                                                "update_status_text",
                                                "update_status_ing",
                                                "update_progress_value",
                                                "update_status_ok",
                                                "check_name_select"};

struct StatusLook {
    const char* text;
    bool progress;
    bool done;
    bool checkEnabled;
    const char* checkColour;
    const char* checkDisabledColour;
};

constexpr std::array<StatusLook, CUpdateInfoListItemUI::kStatusCount> kStatusLooks{{
    {"LessUpdateText", false, false, false, "#FFFFFFFF", "#FF666666"},
    {"NeedUpdateText", false, false, true, "#FF0099FF", "#FF0078C8"},
    {"NeedUpdateText", false, false, true, "#FF0099FF", "#FF0078C8"},
    {"DownloadWaitText", false, false, false, "#FF0099FF", "#FF0078C8"},
    {"DownloadIngText", true, false, false, "#FF0099FF", "#FF0078C8"},
    {"DownloadOkText", false, true, false, "#FF0099FF", "#FF0078C8"},
    {"UpdateIngText", true, false, false, "#FF0099FF", "#FF0078C8"},
    {"UpdateOkText", false, false, false, "#FFFFFFFF", "#FF666666"},
    {"UpdateFailText", false, false, true, "#FF0099FF", "#FF0078C8"},
}};

}  // namespace

CControlUI* CUpdateInfoListItemUI::Sub(Part part) {
    const auto index = static_cast<std::size_t>(part);
    if (!m_looked[index]) {
        m_parts[index] = FindControl(QLatin1String(kPartNames[index]));
        m_looked[index] = true;
    }
    return m_parts[index];
}

dui::COptionUI* CUpdateInfoListItemUI::Check() {
    return dynamic_cast<dui::COptionUI*>(Sub(kCheck));
}

void CUpdateInfoListItemUI::SetStatus(int status) {
    if (status == m_status) {
        return;
    }
    m_status = status;
    if (status < 0 || status >= kStatusCount) {
        return;
    }
    const StatusLook& look = kStatusLooks[static_cast<std::size_t>(status)];
    if (CControlUI* text = Sub(kStatusText)) {
        text->SetResourceText(true);
        text->SetText(QLatin1String(look.text));
    }
    ShowProgress(look.progress);
    if (CControlUI* done = Sub(kStatusOk)) {
        done->SetVisible(look.done);
    }
    if (dui::COptionUI* check = Check()) {
        check->SetEnabled(look.checkEnabled);
        check->SetAttribute(QStringLiteral("textcolor"), QLatin1String(look.checkColour));
        check->SetAttribute(QStringLiteral("selectedtextcolor"), QLatin1String(look.checkColour));
        check->SetAttribute(QStringLiteral("disabledtextcolor"),
                            QLatin1String(look.checkDisabledColour));
    }
}

void CUpdateInfoListItemUI::ShowProgress(bool shown) {
    if (CControlUI* ing = Sub(kStatusIng)) {
        ing->SetVisible(shown);
    }
    if (CControlUI* value = Sub(kProgressValue)) {
        value->SetVisible(shown);
    }
    SetProgress(0);
}

bool CUpdateInfoListItemUI::IsChecked() {
    const dui::COptionUI* check = Check();
    return check != nullptr && check->IsSelected();
}

void CUpdateInfoListItemUI::SetCheckEnabled(bool enabled) {
    if (dui::COptionUI* check = Check()) {
        check->SetEnabled(enabled);
    }
}

void CUpdateInfoListItemUI::SetChecked(bool checked) {
    if (dui::COptionUI* check = Check()) {
        check->Selected(checked, true);
    }
}

void CUpdateInfoListItemUI::SetNewVersion(const QString& text) {
    if (CControlUI* label = Sub(kNewRev)) {
        label->SetText(text);
        label->SetVisible(!text.isEmpty());
    }
}

QString CUpdateInfoListItemUI::GetNewVersion() {
    CControlUI* label = Sub(kNewRev);
    return label != nullptr ? label->GetText() : QString();
}

void CUpdateInfoListItemUI::SetOldVersion(const QString& text) {
    if (CControlUI* label = Sub(kOldRev)) {
        label->SetText(text);
    }
}

void CUpdateInfoListItemUI::SetProgress(int percent) {
    m_progress = percent;
    if (CControlUI* value = Sub(kProgressValue)) {
        value->SetText(QStringLiteral("%1%").arg(percent));
    }
}
