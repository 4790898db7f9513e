#pragma once
// Value controls: the progress bar (min, max, value; fore colour or image for the done part)
// and the slider (a progress the user drags: "movevaluechanged" while dragging, "valuechanged"
// when released or stepped by the wheel; SetValue from code reports nothing).

#include "dui/CLabelUI.h"

namespace dui {

class CProgressUI : public CLabelUI {
public:
    CProgressUI();
    QString GetClass() const override { return QStringLiteral("Progress"); }

    int GetMinValue() const { return m_nMin; }
    void SetMinValue(int min);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int max);
    int GetValue() const { return m_nValue; }
    virtual void SetValue(int value);
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool horizontal);
    uint32_t GetForeColor() const { return m_dwForeColor; }
    void SetForeColor(uint32_t argb);

    void SetAttribute(const QString& name, const QString& value) override;
    void PaintStatusImage(QPainter& painter) override;

protected:
    // The part of rc that the value fills.
    QRect DoneRect(const QRect& rc) const;

    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
    bool m_bHorizontal = true;
    uint32_t m_dwForeColor = 0xFFE8344E;
};

class CSliderUI : public CProgressUI {
public:
    QString GetClass() const override { return QStringLiteral("Slider"); }

    int GetChangeStep() const { return m_nStep; }
    void SetChangeStep(int step) { m_nStep = std::max(step, 1); }
    QSize GetThumbSize() const { return m_szThumb; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void PaintBkColor(QPainter& painter) override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintBorder(QPainter& painter) override;

private:
    QRect TrackRect() const;
    QRect ThumbRect() const;
    int ValueAt(QPoint windowPoint) const;
    // Sets the value from user input and reports it with the given type when it changed.
    void UserSetValue(int value, const QString& type, bool reportUnchanged);

    int m_nStep = 1;
    QSize m_szThumb{14, 14};
    uint32_t m_dwTrackColor = 0xFF2C313A;
    uint32_t m_dwThumbColor = 0xFFF2F3F5;
    QString m_sThumbImage;
    bool m_bDragging = false;
};

}  // namespace dui
