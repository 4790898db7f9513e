#pragma once
// The audio page's picture of a spectrum (class "AudioRecord"): 500 values, the first 256 a
// ramp 0-255 from construction, drawn as one-pixel black bars every second pixel, a value of
// 8192 reaching the top.

#include <array>
#include <cstdint>

#include "dui/CLabelUI.h"

class CAudioRecordUI : public dui::CLabelUI {
public:
    static constexpr int kValues = 500;
    static constexpr int kFullScale = 8192;

    CAudioRecordUI();
    QString GetClass() const override { return QStringLiteral("AudioRecord"); }
    const std::array<int32_t, kValues>& Values() const { return values; }

protected:
    void PaintBkColor(QPainter& painter) override;

private:
    std::array<int32_t, kValues> values{};
};
