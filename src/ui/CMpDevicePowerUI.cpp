#include "ui/CMpDevicePowerUI.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dui/CPaintManagerUI.h"
#include "dui/CProgressUI.h"

using dui::CControlUI;

namespace {
constexpr std::size_t kReportSize = 64;
}  // namespace

bool CMpDevicePowerUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) {
        return false;
    }
    if (m_pManager) {
        m_pManager->SendNotify(this, dui::DUI_MSGTYPE_SELECTCHANGED);
    }
    return true;
}

void CMpDevicePowerUI::SetPowerOwner(int deviceKind, int value) {
    m_ownerKind = deviceKind;
    m_ownerValue = value;
}

void CMpDevicePowerUI::ShowPowerLayout(bool show) {
    if (CControlUI* layout = FindControl(QStringLiteral("device_power_Layout"))) {
        layout->SetVisible(show);
    }
}

void CMpDevicePowerUI::ShowPowerReport(const std::uint8_t* bytes, std::size_t length) {
    CControlUI* value = FindControl(QStringLiteral("device_power_value"));
    CControlUI* wireless = FindControl(QStringLiteral("device_wuxian_logo"));
    auto* progress =
        dynamic_cast<dui::CProgressUI*>(FindControl(QStringLiteral("device_Power_progress")));
    CControlUI* status = FindControl(QStringLiteral("device_power_status"));
    CControlUI* phone = FindControl(QStringLiteral("device_phone_type"));
    if (value == nullptr || wireless == nullptr || progress == nullptr || status == nullptr ||
        phone == nullptr) {
        return;
    }
    std::array<std::uint8_t, kReportSize> report{};
    if (bytes != nullptr) {
        std::memcpy(report.data(), bytes, std::min(length, kReportSize));
    }
    progress->SetValue(100 - report[0]);
    value->SetText(QStringLiteral("%1%").arg(report[0]));
    const bool onLink = report[3] != 0;
    if (m_ownerKind == 1 || m_ownerKind == 2) {
        wireless->SetVisible(onLink);
    }
    switch (report[1]) {
        case 0:
            progress->SetVisible(true);
            status->SetBkImage(QStringLiteral("file='power/powered.png'"));
            break;
        case 1:
            progress->SetVisible(!onLink);
            status->SetBkImage(QStringLiteral("file='power/powering.png'"));
            break;
        case 2:
            progress->SetVisible(true);
            status->SetBkImage(QStringLiteral("file='power/power.png'"));
            break;
        default:
            break;
    }
    if (m_ownerKind == 3) {
        static constexpr std::array<const char*, 4> kPhones{
            "Phone_type_no_device", "Phone_type_iphone", "Phone_type_samsung", "Phone_type_other"};
        const char* type = report[5] >= 1 && report[5] <= 3 ? kPhones[report[5]] : kPhones[0];
        phone->SetToolTip(QString::fromLatin1(type));
        phone->SetBkImage(QStringLiteral("file='power/%1.png'").arg(QString::fromLatin1(type)));
    }
}
