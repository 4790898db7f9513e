#include "lighting/ui/CAudioRecordUI.h"

#include <QPainter>

#include "dui/CPaintManagerUI.h"

namespace {

constexpr int kRampLength = 256;
constexpr QRgb kBar = 0xFF000000u;

}  // namespace

CAudioRecordUI::CAudioRecordUI() {
    for (int i = 0; i < kRampLength; ++i) {
        values[static_cast<std::size_t>(i)] = i;
    }
}

void CAudioRecordUI::PaintBkColor(QPainter& painter) {
    CLabelUI::PaintBkColor(painter);
    const QRect area = GetPos();
    const int height = area.height();
    painter.setPen(QColor::fromRgba(kBar));
    for (int i = 0; i < kValues && 2 * i < area.width(); ++i) {
        const int x = area.left() + 2 * i;
        const int top =
            area.top() + height - values[static_cast<std::size_t>(i)] * height / kFullScale;
        painter.drawLine(x, top, x, area.bottom() - 1);
    }
}
