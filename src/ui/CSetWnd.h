#pragma once
// The settings window: the interface language (reported to the owner with message 3089), the
// start with the desktop, and the installed components with their versions. The program has no
// update procedure: the list shows what is installed and nothing is checked or downloaded.

#include <filesystem>
#include <vector>

#include "dui/WindowImplBase.h"
#include "hid/UsbDeviceTables.h"

class CUpdateInfoListItemUI;

namespace setwnd {
constexpr dui::UINT kMsgLanguageChanged = 3089;
constexpr dui::UINT kMsgClearUpdateBadge = 3094;
constexpr int kWidth = 630;
constexpr int kHeight = 500;
}  // namespace setwnd

class CSetWnd : public dui::WindowImplBase {
public:
    QString GetSkinFile() override { return QStringLiteral("setwnd.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("SetWnd"); }
    void InitWindow() override;
    void Notify(dui::TNotifyUI& msg) override;
    void OnClick(dui::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(dui::UINT message, WPARAM wParam, LPARAM lParam,
                                bool& handled) override;
    dui::CControlUI* CreateControl(const QString& className) override;
    void OnFinalMessage() override { deleteLater(); }

    // One of 48, 72, 96, 120, 144, 168, 192; anything else is logged and taken as 96.
    void SetDpi(int dpi);
    void SetOwnerAndLanguage(dui::WindowImplBase* owner, int languageIndex);
    // One row per component, in the order given.
    void SetComponentList(std::vector<ComponentEntry> components);
    // The status display: 0 checking (the ring), 1 updates offered, 2 nothing to fetch, 3
    // updating, 4 up to date since the last check.
    void ShowStatus(int state);
    int GetStatusState() const { return m_statusState; }
    // The layout is up ("windowinit" has run): the lists are filled.
    bool IsReady() const { return m_ready; }
    int GetLanguageIndex() const { return m_languageIndex; }
    QString GetLastCheckDate() const { return m_lastCheckDate; }
    std::vector<CUpdateInfoListItemUI*> Rows() const;
    // "Language.config" in the "DefaultData" folder of the program folder the UI layer was
    // given (CPaintManagerUI::GetInstancePath).
    static std::filesystem::path LanguageConfigFile();
    // The text a component's row shows as its installed version.
    static QString VersionText(const ComponentEntry& component);

private:
    void OnWindowInit();
    void FillLanguageCombo();
    void LoadLastCheckDate();
    void OnCheckChanged();
    void ConfirmChoice();
    void OnAutostartChanged(bool wanted);

    dui::WindowImplBase* m_owner = nullptr;
    int m_languageIndex = 0;
    std::vector<ComponentEntry> m_components;
    int m_dpi = 96;
    int m_statusState = 0;
    QString m_lastCheckDate;
    bool m_ready = false;
};
