#pragma once
// A ring progress: a full disc in the background colour, a pie in the fore colour starting at
// the bottom and running clockwise over value / (max - min) of the circle, and a disc in the
// inner colour that leaves a ring of 10 pixels.

#include <optional>

#include "dui/CProgressUI.h"

class CCircleProgressUI : public dui::CProgressUI {
public:
    // The pie's sweep in whole degrees; none for an empty range (nothing is drawn then).
    static std::optional<int> SweepDegrees(int min, int max, int value);

    QString GetClass() const override { return QStringLiteral("CircleProgress"); }
    void SetAttribute(const QString& name, const QString& value) override;
    uint32_t GetInnerColor() const { return m_dwInnerColor; }

    void PaintBkColor(QPainter& painter) override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintText(QPainter& /*painter*/) override {}
    void PaintBorder(QPainter& /*painter*/) override {}

private:
    uint32_t m_dwInnerColor = 0xFFFFFFFF;
};
