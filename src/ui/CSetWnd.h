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
    // An update report from whatever performs an update, forwarded by the main window:
    // wParam 1 component done, 2 failure report, 3 failure, 4 progress (lParam percent).
    static dui::UINT SettingsForwardMessage();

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
    // A row waits for, downloads or installs an update: the window stays open until it ends.
    bool UpdateRunning() const;
    // "Language.config" in the "DefaultData" folder of the program folder the UI layer was
    // given (CPaintManagerUI::GetInstancePath).
    static std::filesystem::path LanguageConfigFile();
    // The text a component's row shows as its installed version.
    static QString VersionText(const ComponentEntry& component);

protected:
    // The window manager's close is refused like any other while an update runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void OnWindowInit();
    // Closes unless an update runs; the refusal is only logged, the rows show why.
    void CloseUnlessUpdating();
    // The report for the row an update runs for; none changes nothing.
    void ApplyUpdateReport(WPARAM report, LPARAM lParam);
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
    // The outcome the updater last reported: -1 failed, 0 and 1 nothing wrong so far.
    int m_updateResult = 0;
    QString m_lastCheckDate;
    bool m_ready = false;
};
