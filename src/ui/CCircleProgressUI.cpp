#include "ui/CCircleProgressUI.h"

#include <QPainter>

#include "dui/CPaintManagerUI.h"
#include "dui/CRenderEngine.h"
#include "dui/UIAttributes.h"

using dui::CRenderEngine;

namespace {
constexpr int kRingWidth = 10;
constexpr int kQtAngleUnits = 16;  // QPainter angles are sixteenths of a degree
}  // namespace

std::optional<int> CCircleProgressUI::SweepDegrees(int min, int max, int value) {
    if (max == min) {
        return std::nullopt;
    }
    return static_cast<int>(static_cast<float>(value) / static_cast<float>(max - min) * 360.0f);
}

void CCircleProgressUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QLatin1String("innercolor"), Qt::CaseInsensitive) == 0) {
        m_dwInnerColor = dui::attr::ParseColor(value);
        Invalidate();
        return;
    }
    CProgressUI::SetAttribute(name, value);
}

void CCircleProgressUI::PaintBkColor(QPainter& painter) {
    if ((m_dwBkColor >> 24) == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CRenderEngine::ToColor(m_dwBkColor));
    painter.drawEllipse(m_rcItem);
    painter.restore();
}

void CCircleProgressUI::PaintStatusImage(QPainter& painter) {
    const auto sweep = SweepDegrees(m_nMin, m_nMax, m_nValue);
    if (!sweep) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CRenderEngine::ToColor(m_dwForeColor));
    // Clockwise from the bottom: Qt counts counter-clockwise from three o'clock.
    painter.drawPie(m_rcItem, -90 * kQtAngleUnits, -*sweep * kQtAngleUnits);
    painter.setBrush(CRenderEngine::ToColor(m_dwInnerColor));
    const int inset = Scaled(kRingWidth);
    painter.drawEllipse(m_rcItem.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}
