#pragma once
// The battery widget of a device page: level text, charge bar, charging state picture and the
// 2.4 GHz mark, filled from the bytes of a device's power report.

#include <cstddef>
#include <cstdint>

#include "dui/CContainerUI.h"
#include "protocol/IPowerIndicator.h"

namespace dui {
class CProgressUI;
}

class CMpDevicePowerUI : public dui::CHorizontalLayoutUI, public IPowerIndicator {
public:
    QString GetClass() const override { return QStringLiteral("MpDevicePower"); }
    bool Activate() override;

    // The owner's device kind (a mouse on its receiver is given as 2) and a value for its page.
    void SetPowerOwner(int deviceKind, int value);
    int GetOwnerKind() const { return m_ownerKind; }
    void ShowPowerLayout(bool show);
    // Report bytes: 0 level in percent, 1 power state (0 powered, 1 charging, 2 on battery),
    // 3 wireless flag, 5 phone type on a charging pad. At most 64 bytes are taken; missing
    // bytes count as 0. Nothing happens unless every display part exists.
    void ShowPowerReport(const std::uint8_t* bytes, std::size_t length) override;

private:
    int m_ownerKind = 0;
    int m_ownerValue = 0;
};
