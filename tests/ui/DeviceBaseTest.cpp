#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "../support/TempFolder.h"
#include "DeviceTestSupport.h"
#include "dui/CContainerUI.h"
#include "hid/UsbDeviceTables.h"
#include "sim/SimulatedProducts.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CSelectPanelUI.h"

namespace {

using device_test::BuildPage;

constexpr int kKeys = 170;
constexpr LightValue kWhite{0xFF, 0xFF, 0xFF, 0xFF};

const QString kKeyboardPage = QStringLiteral(R"(
<Device>
  <Label name="title"/>
  <SelectPanel name="panel">
    <DeviceKeyButton name="key_0"/>
    <DeviceKeyButton name="KEY_169"/>
    <DeviceKeyButton name="key_170"/>
    <DeviceKeyButton name="key_x1"/>
    <DeviceKeyButton name="light_3"/>
    <DeviceKeyButton name="light_170"/>
    <Button name="key_5"/>
  </SelectPanel>
  <SelectPanel name="second">
    <DeviceKeyButton name="key_7"/>
  </SelectPanel>
</Device>)");

class DeviceBaseTest : public ::testing::Test {
protected:
    // Per-device folders are made under a scratch data folder, never the user's own.
    DeviceBaseTest() { setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1); }
    ~DeviceBaseTest() override { unsetenv("XDG_DATA_HOME"); }

    std::unique_ptr<COstrevanUSBDevice> Page(const QString& layout, int keys, int lights) {
        std::unique_ptr<COstrevanUSBDevice> device(BuildPage(layout, &manager));
        if (device) {
            device->SetPageXml("XML/DeviceXml/keyboarddevice.xml");
            device->SetKeyCount(keys);
            device->SetLightCount(lights);
            device->InitDevicePage();
        }
        return device;
    }

    TempFolder dataHome;
    QApplication& app = device_test::App();
    dui::CPaintManagerUI manager;
};

TEST_F(DeviceBaseTest, BindsNumberedButtonsOfTheFirstSelectPanelBelowTheCounts) {
    auto device = Page(kKeyboardPage, kKeys, kKeys);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetClass(), "OstrevanUSBDevice");
    ASSERT_NE(device->KeyPanel(), nullptr);
    EXPECT_EQ(device->KeyPanel()->GetName(), "panel");
    ASSERT_NE(device->KeyControl(0), nullptr);
    EXPECT_EQ(device->KeyControl(0)->GetName(), "key_0");
    ASSERT_NE(device->KeyControl(169), nullptr);
    EXPECT_EQ(device->KeyControl(169)->GetName(), "KEY_169");
    EXPECT_EQ(device->KeyControl(170), nullptr);
    // A plain button is no key button, and the second panel is not the key panel.
    EXPECT_EQ(device->KeyControl(5), nullptr);
    EXPECT_EQ(device->KeyControl(7), nullptr);
    EXPECT_EQ(device->LightControl(170), nullptr);

    auto* light = dynamic_cast<CDeviceKeyButtonUI*>(device->LightControl(3));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetLightValue(), kWhite);
    EXPECT_TRUE(light->IsLightShown());
}

TEST_F(DeviceBaseTest, EmptyPageFileBindsNothingAndZeroesTheCounts) {
    std::unique_ptr<COstrevanUSBDevice> device(BuildPage(kKeyboardPage, &manager));
    ASSERT_TRUE(device);
    device->SetKeyCount(kKeys);
    device->SetLightCount(kKeys);
    device->InitDevicePage();
    EXPECT_EQ(device->KeyCount(), 0);
    EXPECT_EQ(device->LightCount(), 0);
    EXPECT_EQ(device->KeyControl(0), nullptr);
    EXPECT_EQ(device->KeyPanel(), nullptr);
}

TEST_F(DeviceBaseTest, PageWithoutSelectPanelStillComputesFrames) {
    auto device =
        Page(QStringLiteral("<Device><DeviceKeyButton name=\"light_0\"/></Device>"), kKeys, 4);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->KeyPanel(), nullptr);
    EXPECT_EQ(device->LightControl(0), nullptr);

    LightingState lighting;
    lighting.red = 10;
    lighting.green = 20;
    lighting.blue = 30;
    lighting.brightness = 4;
    device->SetLightingMode(lighting);
    device->FrameStatic();
    const LightValue lit = device->GetLightValue(3);
    EXPECT_EQ(lit.red, 10);
    EXPECT_EQ(lit.green, 20);
    EXPECT_EQ(lit.blue, 30);
    EXPECT_GT(lit.brightness, 0);
    device->PresentFrame();

    device->FrameOff();
    EXPECT_EQ(device->GetLightValue(3), LightValue{});
    EXPECT_EQ(device->GetLightValue(4), LightValue{});  // outside: 0
    device->SetLightValue(-1, kWhite);
    device->SetLightValue(4, kWhite);
    EXPECT_EQ(device->GetLightValue(0), LightValue{});
}

TEST_F(DeviceBaseTest, PresentFramePaintsVisibleLightsOnlyWhileOutputIsOn) {
    auto device = Page(kKeyboardPage, kKeys, kKeys);
    ASSERT_TRUE(device);
    auto* light = dynamic_cast<CDeviceKeyButtonUI*>(device->LightControl(3));
    ASSERT_NE(light, nullptr);
    const LightValue red{200, 0, 0, 128};

    device->SetLightValue(3, red);
    device->SetFrameOutputEnabled(0);
    device->PresentFrame();
    EXPECT_EQ(light->GetLightValue(), kWhite);

    light->SetVisible(false);
    device->SetFrameOutputEnabled(1);
    device->PresentFrame();
    EXPECT_EQ(light->GetLightValue(), kWhite);

    light->SetVisible(true);
    device->PresentFrame();
    EXPECT_EQ(light->GetLightValue(), red);
}

const QString kSwitchPage = QStringLiteral(R"(
<Device>
  <TabLayout name="device_function_switch">
    <Control/><Control/><Control/><Control/>
  </TabLayout>
  <TabLayout name="device_key_function_switch">
    <Control/><Control/><Control/>
  </TabLayout>
</Device>)");

struct FunctionPageCase {
    int type;
    int deviceKind;
    int functionPage;
    int keyFunctionPage;  // -1: unchanged

    friend std::ostream& operator<<(std::ostream& out, const FunctionPageCase& c) {
        return out << "type " << c.type << " kind " << c.deviceKind;
    }
};

class FunctionPageTest : public DeviceBaseTest,
                         public ::testing::WithParamInterface<FunctionPageCase> {};

TEST_P(FunctionPageTest, SwitchesTheTabLayouts) {
    const FunctionPageCase& c = GetParam();
    auto device = Page(kSwitchPage, 0, 0);
    ASSERT_TRUE(device);
    UsbDeviceEntry identity;
    identity.deviceKind = static_cast<uint16_t>(c.deviceKind);
    device->SetIdentity(identity);
    auto* functions = dynamic_cast<dui::CTabLayoutUI*>(
        device->FindControl(QStringLiteral("device_function_switch")));
    auto* keyFunctions = dynamic_cast<dui::CTabLayoutUI*>(
        device->FindControl(QStringLiteral("device_key_function_switch")));
    ASSERT_NE(functions, nullptr);
    ASSERT_NE(keyFunctions, nullptr);
    functions->SelectItem(1, false);
    keyFunctions->SelectItem(1, false);

    device->SetFunctionPage(c.type);
    EXPECT_EQ(device->GetFunctionPage(), c.type);
    EXPECT_EQ(functions->GetCurSel(), c.functionPage);
    EXPECT_EQ(keyFunctions->GetCurSel(), c.keyFunctionPage < 0 ? 1 : c.keyFunctionPage);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FunctionPageTest,
    ::testing::Values(FunctionPageCase{2, kKindKeyboard, 0, 1}, FunctionPageCase{6, 1, 0, 1},
                      FunctionPageCase{3, 1, 1, -1}, FunctionPageCase{8, 1, 1, -1},
                      FunctionPageCase{4, kKindKeyboard, 3, -1},
                      FunctionPageCase{4, kKindMouse, 3, -1},
                      FunctionPageCase{4, kKindHeadset, 0, 2}, FunctionPageCase{7, 1, 0, 2},
                      FunctionPageCase{5, 1, 2, -1}, FunctionPageCase{1, 1, 0, 0},
                      FunctionPageCase{0, 1, 0, 0}));

TEST_F(DeviceBaseTest, FunctionPageWithoutTabLayoutsOnlyStoresTheType) {
    auto device = Page(QStringLiteral("<Device/>"), 0, 0);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetFunctionPage(), 1);
    device->SetFunctionPage(5);
    EXPECT_EQ(device->GetFunctionPage(), 5);
}

TEST_F(DeviceBaseTest, PowerQueryPauseNeedsPowerReporting) {
    auto device = Page(QStringLiteral("<Device/>"), 0, 0);
    ASSERT_TRUE(device);
    device->SetHasPower(0);
    device->SetPowerQueryPaused(1);
    EXPECT_EQ(device->PowerQueryPaused(), 0);
    device->SetHasPower(1);
    device->SetPowerQueryPaused(1);
    EXPECT_EQ(device->PowerQueryPaused(), 1);
}

TEST_F(DeviceBaseTest, HasPowerShowsOrHidesThePowerLayout) {
    auto device = Page(QStringLiteral("<Device/>"), 0, 0);
    ASSERT_TRUE(device);
    device_test::PageCallback callback;
    std::unique_ptr<dui::CControlUI> power(dui::CDialogBuilder().Create(
        QStringLiteral("<HorizontalLayout><Control name=\"device_power_Layout\"/>"
                       "</HorizontalLayout>"),
        {}, &callback, &manager));
    ASSERT_TRUE(power);
    dui::CControlUI* layout = power->FindControl(QStringLiteral("device_power_Layout"));
    ASSERT_NE(layout, nullptr);
    device->SetPowerControl(power.get());
    device->SetHasPower(0);
    EXPECT_FALSE(layout->IsVisible());
    device->SetHasPower(1);
    EXPECT_TRUE(layout->IsVisible());
}

TEST_F(DeviceBaseTest, HostLightingOnTheWiredKeyboardHandsTheLightsToTheHost) {
    ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
    auto device = Page(QStringLiteral("<Device/>"), 0, 0);
    ASSERT_TRUE(device);
    device->SetIdentity(UsbDeviceTable()[0]);
    ASSERT_TRUE(
        device->Channel().OpenPath("sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04", kLinkWired));
    device->SetHostLighting(0);
    EXPECT_FALSE(SimulatedProducts::Instance().Keyboard()->HostLighting());
    device->SetHostLighting(1);
    EXPECT_EQ(device->HostLighting(), 1);
    EXPECT_TRUE(SimulatedProducts::Instance().Keyboard()->HostLighting());
    device->Channel().ClosePath(kLinkWired);
    SimulatedProducts::Instance().UnplugAll();
}

TEST_F(DeviceBaseTest, PerDeviceFilesLiveInTheFamilyFolder) {
    auto device = Page(QStringLiteral("<Device/>"), 0, 0);
    ASSERT_TRUE(device);
    device->SetFamilyName("keyboard");
    device->SetProfileName("Game");
    device->SetLightName("tevro_light");
    EXPECT_EQ(device->ProfileFile().filename(), "Game.Json");
    EXPECT_EQ(device->ProfileFile().parent_path(), device->UserFolder());
    EXPECT_EQ(device->UserFolder().filename(), "keyboard");
    EXPECT_EQ(device->UserFolder().parent_path().parent_path(), dataHome.path());
    EXPECT_TRUE(std::filesystem::is_directory(device->UserFolder()));
    EXPECT_EQ(device->LightLibraryFile().filename(), "tevro_light.config");
    EXPECT_EQ(device->MacroLibraryFile().filename(), "macro.config");
    EXPECT_EQ(device->DefaultProfileFile(), device->DefaultFolder() / "keyboard.Json");
}

TEST_F(DeviceBaseTest, RubberBandMarksTheKeysItMeetsAndReportsTheEnd) {
    auto device = Page(kKeyboardPage, kKeys, kKeys);
    ASSERT_TRUE(device);
    auto* panel = dynamic_cast<CSelectPanelUI*>(device->KeyPanel());
    ASSERT_NE(panel, nullptr);
    auto* first = dynamic_cast<CDeviceKeyButtonUI*>(device->KeyControl(0));
    auto* last = dynamic_cast<CDeviceKeyButtonUI*>(device->KeyControl(169));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    first->SetPos(QRect(0, 0, 20, 20));
    last->SetPos(QRect(100, 0, 20, 20));
    panel->SetPos(QRect(0, 0, 200, 40));
    first->SetPos(QRect(0, 0, 20, 20));
    last->SetPos(QRect(100, 0, 20, 20));

    dui::TEventUI event;
    event.Type = dui::UIEVENT_BUTTONDOWN;
    event.ptMouse = QPoint(5, 5);
    panel->DoEvent(event);
    event.Type = dui::UIEVENT_MOUSEMOVE;
    event.ptMouse = QPoint(30, 30);
    panel->DoEvent(event);
    event.Type = dui::UIEVENT_BUTTONUP;
    panel->DoEvent(event);

    EXPECT_EQ(panel->SelectionRect(), QRect(QPoint(5, 5), QPoint(30, 30)));
    EXPECT_TRUE(first->IsPanelSelected());
    EXPECT_FALSE(last->IsPanelSelected());
}

}  // namespace
