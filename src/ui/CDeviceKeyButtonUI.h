#pragma once
// One key or one light of a device picture: a button that shows the light's colour as a lit
// key cap, can carry the selection panel's mark, and reports double clicks.

#include "dui/CButtonUI.h"
#include "dui/CPaintManagerUI.h"
#include "protocol/ILightIndicator.h"

class CDeviceKeyButtonUI : public dui::CButtonUI, public ILightIndicator {
public:
    static constexpr uint32_t kInitialColour = 255;
    static constexpr uint32_t kInitialLevel = 200;

    // A picture of the product: its caps and lights look the same in every look.
    CDeviceKeyButtonUI() { SetTrueColours(true); }
    QString GetClass() const override { return QStringLiteral("DeviceKeyButton"); }
    void SetAttribute(const QString& name, const QString& value) override;
    void DoEvent(dui::TEventUI& event) override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintText(QPainter& painter) override;

    // Colour as 0x00BBGGRR, level 0-255; stored without repainting.
    void SetLightState(uint32_t colour, uint32_t level, bool shown);
    uint32_t LightColour() const { return m_lightColour; }
    uint32_t LightLevel() const { return m_lightLevel; }
    bool IsLightShown() const { return m_lightShown; }
    void SetKeySetImageHidden(bool hidden);
    void SetKeyUnsetImageHidden(bool hidden);
    void SetEditFlag(bool flag);
    bool EditFlag() const { return m_editFlag; }
    void SetPanelSelected(bool selected) { m_panelSelected = selected; }
    bool IsPanelSelected() const { return m_panelSelected; }

    // The device object's frame: shows the value and repaints.
    void SetLightValue(const LightValue& value) override;
    LightValue GetLightValue() const override;

private:
    QString m_lightImage;
    QString m_keySetImage;
    QString m_keyUnsetImage;
    uint32_t m_lightColour = kInitialColour;
    uint32_t m_lightLevel = kInitialLevel;
    bool m_lightShown = false;
    bool m_keySetImageHidden = true;
    bool m_keyUnsetImageHidden = true;
    bool m_editFlag = false;
    bool m_panelSelected = false;
};
