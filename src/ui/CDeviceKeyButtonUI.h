#pragma once
// One key or one light of a device picture: a button that shows the light's colour as a lit
// key cap, can carry the selection panel's mark, and reports double clicks. Inside a selection
// panel the panel paints it (KeyPicture): the button keeps its clicks, tooltip and cursor but
// never paints itself.

#include <utility>

#include "dui/CButtonUI.h"
#include "dui/CPaintManagerUI.h"
#include "protocol/ILightIndicator.h"

class KeyPicture;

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
    void SetManager(dui::CPaintManagerUI* manager, dui::CControlUI* parent) override;
    void SetPos(const QRect& rc) override;
    void SetVisible(bool visible) override;
    void SetInternVisible(bool visible) override;
    void Invalidate() override;

    // Colour as 0x00BBGGRR, level 0-255; stored without repainting.
    void SetLightState(uint32_t colour, uint32_t level, bool shown);
    uint32_t LightColour() const { return m_lightColour; }
    uint32_t LightLevel() const { return m_lightLevel; }
    bool IsLightShown() const { return m_lightShown; }
    void SetKeySetImageHidden(bool hidden);
    void SetKeyUnsetImageHidden(bool hidden);
    // Marks a key whose function differs from its factory one: a corner mark on the cap.
    void SetEditFlag(bool flag);
    bool EditFlag() const { return m_editFlag; }
    // The key's name in the interface language. The cap shows it where it fits on one line,
    // else the skin's own short legend; a legend of symbols is kept in any case.
    void SetCaption(const QString& caption);
    // What the cap shows now.
    QString ShownCaption() const;
    void SetPanelSelected(bool selected) { m_panelSelected = selected; }
    bool IsPanelSelected() const { return m_panelSelected; }

    // The device object's frame: shows the value and repaints.
    void SetLightValue(const LightValue& value) override;
    LightValue GetLightValue() const override;

    // For the picture that paints the key: everything but the lit face, whose place is left
    // clear, with the caption for a bright face or the skin's own.
    void PaintCap(QPainter& painter, bool brightFace);
    QRect FaceRect() const;
    // The face's colour, opaque: the lit colour while the light is shown, else the cap's.
    uint32_t FaceColour() const;
    // A face bright enough that the skin's light caption would vanish into it.
    bool HasBrightFace() const;
    void MarkCapStale() { m_capStale = true; }
    // Whether the cap changed since the picture last drew it; clears the mark.
    bool TakeCapStale() { return std::exchange(m_capStale, false); }
    // The picture is going: the button paints itself again.
    void LeavePicture();

private:
    void PaintCapBody(QPainter& painter);
    void PaintOverFace(QPainter& painter);
    void PaintEditMark(QPainter& painter);
    void DrawCaption(QPainter& painter, bool brightFace);

    KeyPicture* m_picture = nullptr;
    bool m_capStale = true;
    QString m_lightImage;
    QString m_keySetImage;
    QString m_keyUnsetImage;
    uint32_t m_lightColour = kInitialColour;
    uint32_t m_lightLevel = kInitialLevel;
    bool m_lightShown = false;
    bool m_keySetImageHidden = true;
    bool m_keyUnsetImageHidden = true;
    bool m_editFlag = false;
    QString m_caption;
    bool m_panelSelected = false;
};
