// The battery widget, indexed control names and the DPI rule of the main window.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "dui/CProgressUI.h"
#include "ui/CMainWnd.h"
#include "ui/SplitIndexedName.h"

namespace {

using dui::CControlUI;

class PowerWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        widget.reset(dynamic_cast<CMpDevicePowerUI*>(dui::CDialogBuilder().Create(
            QStringLiteral("XML/CustomControlXML/MpDevicePower.xml"))));
        ASSERT_NE(widget, nullptr);
    }
    CControlUI* Part(const char* name) { return widget->FindControl(QLatin1String(name)); }
    dui::CProgressUI* Progress() {
        return dynamic_cast<dui::CProgressUI*>(Part("device_Power_progress"));
    }

    std::unique_ptr<CMpDevicePowerUI> widget;
};

TEST_F(PowerWidgetTest, AChargingWiredKeyboardShowsItsLevelAndTheChargingPicture) {
    widget->SetPowerOwner(1, 0);
    const uint8_t report[] = {100, 1, 0};
    widget->ShowPowerReport(report, sizeof report);
    EXPECT_EQ(Part("device_power_value")->GetText(), QStringLiteral("100%"));
    EXPECT_EQ(Progress()->GetValue(), 0);
    EXPECT_FALSE(Part("device_wuxian_logo")->IsVisible());
    EXPECT_TRUE(Progress()->IsVisible());
    EXPECT_EQ(Part("device_power_status")->GetBkImage(),
              QStringLiteral("file='power/powering.png'"));
}

TEST_F(PowerWidgetTest, ChargingOnTheLinkShowsTheMarkAndHidesTheBar) {
    widget->SetPowerOwner(1, 0);
    const uint8_t report[] = {40, 1, 0, 1};
    widget->ShowPowerReport(report, sizeof report);
    EXPECT_TRUE(Part("device_wuxian_logo")->IsVisible());
    EXPECT_FALSE(Progress()->IsVisible());
    EXPECT_EQ(Progress()->GetValue(), 60);
}

TEST_F(PowerWidgetTest, PowerStatesPickTheirPicturesAndUnknownStatesChangeNothing) {
    widget->SetPowerOwner(2, 0);
    const struct {
        uint8_t state;
        const char* image;
    } cases[] = {{0, "file='power/powered.png'"},
                 {2, "file='power/power.png'"},
                 {9, "file='power/power.png'"}};
    for (const auto& c : cases) {
        const uint8_t report[] = {50, c.state};
        widget->ShowPowerReport(report, sizeof report);
        EXPECT_EQ(Part("device_power_status")->GetBkImage(), QLatin1String(c.image))
            << int(c.state);
    }
}

TEST_F(PowerWidgetTest, AMousePadWithAnUnknownPhoneShowsNoPhone) {
    widget->SetPowerOwner(3, 0);
    uint8_t report[64] = {80, 0, 0, 0, 0, 7};
    widget->ShowPowerReport(report, sizeof report);
    EXPECT_EQ(Part("device_phone_type")->GetBkImage(),
              QStringLiteral("file='power/Phone_type_no_device.png'"));
    report[5] = 2;
    widget->ShowPowerReport(report, sizeof report);
    EXPECT_EQ(Part("device_phone_type")->GetToolTip(), QStringLiteral("Phone_type_samsung"));
}

TEST_F(PowerWidgetTest, AReportLongerThanItsBufferIsCutNotOverrun) {
    widget->SetPowerOwner(1, 0);
    std::vector<uint8_t> report(1000, 0);
    report[0] = 30;
    widget->ShowPowerReport(report.data(), report.size());
    widget->ShowPowerReport(nullptr, 0);
    EXPECT_EQ(Part("device_power_value")->GetText(), QStringLiteral("0%"));
}

TEST(SplitIndexedName, SplitsAtTheLastUnderscore) {
    const struct {
        const char* name;
        bool indexed;
        const char* prefix;
        int index;
    } cases[] = {
        {"DPI_slider_3", true, "DPI_slider_", 3},
        {"key_169", true, "key_", 169},
        {"color_option_", true, "color_option_", 0},
        {"key_12abc", true, "key_", 12},
        {"light_x", true, "light_", 0},
        {"closebtn", false, "", 0},
        {"key_99999999999999", true, "key_", 2147483647},
    };
    for (const auto& c : cases) {
        const auto split = SplitIndexedName(QLatin1String(c.name));
        ASSERT_EQ(split.has_value(), c.indexed) << c.name;
        if (split) {
            EXPECT_EQ(split->prefix, QLatin1String(c.prefix)) << c.name;
            EXPECT_EQ(split->index, c.index) << c.name;
        }
    }
}

TEST(MainWindowDpi, OnlyMonitorsLargerInBothDirectionsGetTheLargeLayout) {
    EXPECT_EQ(CMainWnd::DpiForMonitor(QSize(1920, 1080)), 144);
    EXPECT_EQ(CMainWnd::DpiForMonitor(QSize(1366, 768)), 96);
    EXPECT_EQ(CMainWnd::DpiForMonitor(QSize(1500, 1000)), 96);
    EXPECT_EQ(CMainWnd::DpiForMonitor(QSize(2560, 960)), 96);
}

}  // namespace
