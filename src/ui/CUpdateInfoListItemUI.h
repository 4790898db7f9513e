#pragma once
// One row of the settings window's component list: the component's name, its installed and
// offered versions, a status (0-8) with its text, progress and done mark, and a check box.
// The sub-controls are found by name on first use; a row without one leaves that part alone.

#include <array>

#include "dui/CListUI.h"

namespace dui {
class COptionUI;
}

class CUpdateInfoListItemUI : public dui::CListContainerElementUI {
public:
    static constexpr int kStatusCount = 9;

    QString GetClass() const override { return QStringLiteral("UpdateInfoListItemUI"); }

    // Applies the status's texts, marks and check box; the status it has already changes
    // nothing, one outside 0-8 is only stored.
    void SetStatus(int status);
    int GetStatus() const { return m_status; }
    bool IsChecked();
    void SetCheckEnabled(bool enabled);
    void SetChecked(bool checked);
    void SetNewVersion(const QString& text);
    QString GetNewVersion();
    void SetOldVersion(const QString& text);
    void SetProgress(int percent);
    int GetProgress() const { return m_progress; }

private:
    enum Part { kNewRev, kOldRev, kStatusText, kStatusIng, kProgressValue, kStatusOk, kCheck };
    dui::CControlUI* Sub(Part part);
    dui::COptionUI* Check();
    void ShowProgress(bool shown);

    std::array<dui::CControlUI*, 7> m_parts{};
    std::array<bool, 7> m_looked{};
    int m_status = 0;
    int m_progress = 0;
};
