#pragma once
// The colour picker: a hue and saturation field over a brightness bar. Releasing the mouse
// after picking reports "colorchanged" (wParam the colour as 0xAARRGGBB).

#include "dui/CControlUI.h"

namespace dui {

class CColorPaletteUI : public CControlUI {
public:
    QString GetClass() const override { return QStringLiteral("ColorPalette"); }

    uint32_t GetSelectColor() const;
    // Moves the markers to the colour; reports nothing.
    void SetSelectColor(uint32_t argb);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void PaintStatusImage(QPainter& painter) override;

private:
    QRect FieldRect() const;
    QRect BarRect() const;
    void PickAt(QPoint windowPoint);

    int m_hue = 0;           // 0-359
    int m_saturation = 0;    // 0-255
    int m_brightness = 255;  // 0-255
    int m_barHeight = 12;
    int m_gap = 10;
    enum class Drag { None, Field, Bar } m_drag = Drag::None;
};

}  // namespace dui
