// The mouse's and the pad's device objects on their pages, against the simulated products: page
// binding and tab switching, DPI stages and lighting chosen on the page reaching the products'
// memory, the system-settings tab kept in the profile, the second DPI pair's limits and the
// picture's whole-mouse selection.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "../../../ui/UiTestSupport.h"
#include "../SimMouseFixture.h"
#include "PeripheralPageWindow.h"
#include "devices/keyboard/ui/KeyboardKeySetPanel.h"
#include "devices/mouse/ui/COstrevanMouseDevice.h"
#include "devices/mouse/ui/COstrevanMousePadDevice.h"
#include "dui/CButtonUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "hid/UsbDeviceTables.h"
#include "lighting/ui/CLightControlUI.h"
#include "macros/ShootData.h"
#include "macros/ui/CShootControlUI.h"
#include "platform/JsonFile.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CSelectPanelUI.h"

namespace {

using namespace MouseTest;

class MousePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        window = std::make_unique<PageWindow>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("mouse page")));
    }
    void TearDown() override { window.reset(); }

    template <typename Device>
    Device* Build(int family, const char* familyName, uint16_t kind) {
        const DevicePageEntry& page = DevicePageTable()[static_cast<size_t>(family)];
        auto* built = dynamic_cast<Device*>(dui::CDialogBuilder().Create(
            QLatin1String(page.pageXml), {}, window.get(), &window->GetPaintManager()));
        if (built == nullptr) {
            return nullptr;
        }
        window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(built);
        built->SetPageXml(page.pageXml);
        built->SetKeyCount(page.keyCount);
        built->SetLightCount(page.lightCount);
        built->SetFamilyIndex(family);
        built->SetFamilyName(familyName);
        built->SetFamilyType(DeviceOptionTable()[static_cast<size_t>(family)].familyType);
        built->SetLightName(page.lightName);
        UsbDeviceEntry entry;
        entry.deviceKind = kind;
        built->SetIdentity(entry);
        built->InitDevicePage();
        return built;
    }
    COstrevanMouseDevice* ConnectedMouse() {
        EXPECT_TRUE(mouse.Plug(SimPath::Cable));
        auto* device = Build<COstrevanMouseDevice>(kFamilyMouse, "mouse", kKindMouse);
        EXPECT_NE(device, nullptr);
        if (device == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(device->Channel().OpenPath(kMouseCable, kLinkWired));
        device->OnConnected();
        window->Show();
        return device;
    }
    template <typename T>
    T* Control(dui::CControlUI& page, const QString& name) {
        return dynamic_cast<T*>(page.FindControl(name));
    }
    // What the user's action on a control reports.
    static void Send(dui::CControlUI& device, dui::CControlUI* sender, const QString& type) {
        ASSERT_NE(sender, nullptr);
        dui::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = sender;
        dynamic_cast<dui::INotifyUI&>(device).Notify(msg);
    }
    // The mouse's active configuration block as its memory holds it.
    std::vector<uint8_t> Block() const {
        const SimPeripheralMemory memory = mouse.Memory();
        const size_t at = size_t{memory.config[0]} * MouseConfig::kSlotStride;
        return {memory.config.begin() + static_cast<long>(at),
                memory.config.begin() + static_cast<long>(at + MouseConfig::kSize)};
    }

    ui::test::UserDataFolder userData;
    SimPeripheralProduct mouse{SimPeripheral::MouseIdentity(), SimPeripheralMemory::Mouse()};
    SimPeripheralProduct pad{SimPeripheral::MousePadIdentity(), SimPeripheralMemory::MousePad()};
    std::unique_ptr<PageWindow> window;
};

TEST_F(MousePageTest, PageBindsButtonsAndLightsAndStartsOnTheFirstTab) {
    auto* device = Build<COstrevanMouseDevice>(kFamilyMouse, "mouse", kKindMouse);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->KeyPanel(), nullptr);
    for (int button = 0; button < device->KeyCount(); ++button) {
        EXPECT_NE(device->KeyControl(button), nullptr) << button;
    }
    for (int light = 0; light < device->LightCount(); ++light) {
        EXPECT_NE(device->LightControl(light), nullptr) << light;
    }
    EXPECT_EQ(device->SettingsTab(), 0);
    // A page beyond the last selects the first, and its option with it.
    device->SelectSettingsTab(9);
    EXPECT_EQ(device->SettingsTab(), 0);
    EXPECT_TRUE(Control<dui::COptionUI>(*device, QStringLiteral("mouse_device_seting_option_0"))
                    ->IsSelected());
    device->SelectSettingsTab(2);
    EXPECT_EQ(device->SettingsTab(), 2);
    EXPECT_FALSE(Control<dui::COptionUI>(*device, QStringLiteral("mouse_device_seting_option_0"))
                     ->IsSelected());
    EXPECT_TRUE(Control<dui::COptionUI>(*device, QStringLiteral("mouse_device_seting_option_2"))
                    ->IsSelected());
}

TEST_F(MousePageTest, StagesChosenOnThePageReachTheMouse) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    // The edit shows the resolution of the slider the profile gives stage 0.
    auto* edit = Control<dui::CEditUI>(*device, QStringLiteral("DPI_edit_0"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText().toInt(),
              SliderToResolution(device->Controller().DpiRange(),
                                 device->Controller().Stages().at(0).dpiX));

    auto* select = Control<dui::COptionUI>(*device, QStringLiteral("DPI_select_check_3"));
    select->Selected(true, false);
    Send(*device, select, dui::DUI_MSGTYPE_SELECTCHANGED);
    EXPECT_EQ(Block()[MouseConfig::kActiveStage], 3);

    // 5200 on the coarse sensor is slider step 49; the edit is normalised to what was stored.
    edit->SetText(QStringLiteral("5200"));
    Send(*device, edit, dui::DUI_MSGTYPE_KILLFOCUS);
    const std::vector<uint8_t> block = Block();
    const size_t stage0 = MouseConfig::kStages;
    EXPECT_EQ(block[stage0 + 2] | (block[stage0 + 3] << 8), 49);
    EXPECT_EQ(edit->GetText(), QStringLiteral("5200"));
    EXPECT_EQ(device->Profile().GetDpiStages().at(0).dpiX, 49);

    auto* slider = Control<dui::CSliderUI>(*device, QStringLiteral("DPI_slider_1"));
    slider->SetValue(10);
    Send(*device, slider, dui::DUI_MSGTYPE_MOVEVALUECHANGED);
    EXPECT_NE(Block()[stage0 + 9 + 2], 10) << "a slider that still moves sends nothing";
    Send(*device, slider, dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(Block()[stage0 + 9 + 2], 10);

    auto* rate = Control<dui::COptionUI>(*device, QStringLiteral("polling_rate_option_4"));
    rate->Selected(true, false);
    Send(*device, rate, dui::DUI_MSGTYPE_SELECTCHANGED);
    EXPECT_EQ(Block()[MouseConfig::kReportRate], 4);
}

TEST_F(MousePageTest, TheActiveStageAndTheLastStageOnCannotBeTurnedOff) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    const int active = device->Controller().ActiveStage();
    auto* activeCheck =
        Control<dui::COptionUI>(*device, QStringLiteral("DPI_enable_check_%1").arg(active));
    EXPECT_FALSE(activeCheck->IsEnabled());
    for (int stage = 0; stage < 5; ++stage) {
        if (stage == active) {
            continue;
        }
        auto* check =
            Control<dui::COptionUI>(*device, QStringLiteral("DPI_enable_check_%1").arg(stage));
        check->Selected(false, false);
        Send(*device, check, dui::DUI_MSGTYPE_SELECTCHANGED);
    }
    const std::vector<uint8_t> block = Block();
    for (int stage = 0; stage < 5; ++stage) {
        EXPECT_EQ(block[MouseConfig::kStages + 9 * static_cast<size_t>(stage)], stage == active)
            << stage;
    }
    EXPECT_TRUE(activeCheck->IsSelected());
    EXPECT_FALSE(activeCheck->IsEnabled());
}

TEST_F(MousePageTest, LightingChosenOnThePageReachesTheMouse) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    auto* brightness = Control<dui::CSliderUI>(*device, QStringLiteral("deng_light_slider"));
    ASSERT_NE(brightness, nullptr);
    brightness->SetValue(1);
    Send(*device, brightness, dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(Block()[MouseConfig::kBrightness], 1);
    EXPECT_EQ(device->Profile().GetLightInfo().Light, 1);
}

TEST_F(MousePageTest, SystemSettingsAreShownFromTheProfileAndKeptThere) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    const MouseSystemStages stored = device->Profile().GetSystemStages();
    auto* pointer = Control<dui::CSliderUI>(*device, QStringLiteral("pointer_speed_slider"));
    EXPECT_EQ(pointer->GetValue(), stored.MouseSpeed);
    auto* page = Control<dui::COptionUI>(*device, QStringLiteral("scrolls_page_check"));
    page->Selected(true, false);
    Send(*device, page, dui::DUI_MSGTYPE_SELECTCHANGED);
    EXPECT_EQ(device->Profile().GetSystemStages().ScorllPage, 1);
    // Moving the scroll speed goes back to scrolling by lines.
    auto* scroll = Control<dui::CSliderUI>(*device, QStringLiteral("scroll_speed_slider"));
    scroll->SetValue(7);
    Send(*device, scroll, dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_FALSE(page->IsSelected());
    const MouseSystemStages after = device->Profile().GetSystemStages();
    EXPECT_EQ(after.ScorllPage, 0);
    EXPECT_EQ(after.WheelScorlllinse, 7);
    // What the user did not touch keeps its stored value.
    EXPECT_EQ(after.MouseSpeed, stored.MouseSpeed);
    EXPECT_EQ(after.DoubleClickTime, stored.DoubleClickTime);
}

TEST_F(MousePageTest, SecondDpiPairIsKeptWithinItsLimits) {
    auto* device = Build<COstrevanMouseDevice>(kFamilyMouse, "mouse", kKindMouse);
    ASSERT_NE(device, nullptr);
    auto* edit = Control<dui::CEditUI>(*device, QStringLiteral("tevro_DPI_edit_0"));
    auto* slider = Control<dui::CSliderUI>(*device, QStringLiteral("tevro_DPI_slider_0"));
    for (const auto& [typed, shown] :
         {std::pair{"100", 200}, {"9000", 6500}, {"3200", 3200}, {"", 200}}) {
        edit->SetText(QLatin1String(typed));
        Send(*device, edit, dui::DUI_MSGTYPE_KILLFOCUS);
        EXPECT_EQ(edit->GetText().toInt(), shown) << typed;
        EXPECT_EQ(slider->GetValue(), shown) << typed;
    }
}

TEST_F(MousePageTest, KeyInfoListHasARowPerButton) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    auto* list = Control<dui::CListUI>(*device, QStringLiteral("device_setkeyinfo_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), static_cast<int>(MouseButtonMap::kButtonCount));
    auto* first = dynamic_cast<dui::CContainerUI*>(list->GetItemAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->GetItemAt(0)->GetText().isEmpty());
    device->RebuildKeyNames();
    EXPECT_EQ(list->GetCount(), static_cast<int>(MouseButtonMap::kButtonCount));
}

TEST_F(MousePageTest, OnlyAWholeMouseSelectionReloadsTheProfile) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    mouse.ClearRequests();
    const auto select = [&](int lights) {
        for (int light = 0; light < device->LightCount(); ++light) {
            dynamic_cast<CDeviceKeyButtonUI*>(device->LightControl(light))
                ->SetPanelSelected(light < lights);
        }
        Send(*device, device->KeyPanel(), DUI_MSGTYPE_CLICKSELECTEND);
    };
    select(device->LightCount() - 1);
    EXPECT_TRUE(WithCode(mouse, kWriteConfig).empty());
    select(device->LightCount());
    EXPECT_FALSE(WithCode(mouse, kWriteConfig).empty());
}

TEST_F(MousePageTest, ButtonsAreReassignedOnThePageButThePrimaryClickStays) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    std::vector<QString> messages;
    device->SetMessageSink([&messages](const QString& text) { messages.push_back(text); });
    constexpr KeyFunction kRight{0x10, 0x02, 0x00};
    constexpr KeyFunction kLeft{0x10, 0x01, 0x00};
    const auto assign = [&](int button, KeyFunction function) {
        Send(*device, device->KeyControl(button), dui::DUI_MSGTYPE_CLICK);
        EXPECT_EQ(device->KeySetPanel().EditedKey(), button);
        device->KeySetPanel().ShowFunction(function);
        Send(*device, device->FindControl(QStringLiteral("key_butt_keysave")),
             dui::DUI_MSGTYPE_CLICK);
    };
    const auto buttonDoes = [&](uint16_t button) {
        for (const KeyListEntry& entry : device->Profile().GetKeyList()) {
            if (entry.keyIndex == button) {
                return entry.assignment;
            }
        }
        return KeyFunction{};
    };
    assign(0, kRight);
    EXPECT_EQ(device->SettingsTab(), 1) << "a picture button opens the keys page";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              dui::CResourceManager::GetInstance().GetText(QStringLiteral("message_text_6")));
    EXPECT_EQ(buttonDoes(0), kLeft);
    EXPECT_EQ(device->KeySetPanel().Current(), kLeft) << "the panel shows what the button does";

    // With the forward button clicking too, the left one may do something else.
    assign(3, kLeft);
    assign(0, kRight);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(buttonDoes(0), kRight);
    Send(*device, device->FindControl(QStringLiteral("key_butt_prosave")), dui::DUI_MSGTYPE_CLICK);
    const SimPeripheralMemory memory = mouse.Memory();
    const auto at = [&](size_t button) {
        const size_t position = *device->Controller().Buttons().PositionOf(button) * size_t{3};
        return KeyFunction{memory.keyTable[position], memory.keyTable[position + 1],
                           memory.keyTable[position + 2]};
    };
    EXPECT_EQ(at(0), kRight);
    EXPECT_EQ(at(3), kLeft);
}

TEST_F(MousePageTest, ShootingTabEditsTheGunFilesAndSendsThem) {
    COstrevanMouseDevice* device = ConnectedMouse();
    ASSERT_NE(device, nullptr);
    std::vector<QString> messages;
    device->SetMessageSink([&messages](const QString& text) { messages.push_back(text); });
    CShootControlUI& shoot = device->ShootPanel();
    const std::filesystem::path folder = shoot.UserFolder();
    for (int gun = 0; gun < Shoot::kGunCount; ++gun) {
        EXPECT_TRUE(std::filesystem::exists(Shoot::GunFile(folder, gun))) << gun;
    }
    const auto click = [&](const char* name) {
        Send(*device, device->FindControl(QLatin1String(name)), dui::DUI_MSGTYPE_CLICK);
    };
    click("bullet_selected_prev");
    EXPECT_EQ(shoot.SelectedBullet(), 0) << "bullet 1 stays bullet 1";
    shoot.SelectBullet(29);
    click("bullet_selected_next");
    EXPECT_EQ(shoot.SelectedBullet(), 29);
    EXPECT_EQ(device->FindControl(QStringLiteral("bullet_select_index"))->GetText(), "30");

    // Gun 2 on screen, bullet 4: 300 to the left, 7 down, 90 ms.
    auto* gunOption = Control<dui::COptionUI>(*device, QStringLiteral("shoot_gun_op_1"));
    gunOption->Selected(true, false);
    Send(*device, gunOption, dui::DUI_MSGTYPE_SELECTCHANGED);
    shoot.SelectBullet(3);
    auto* xCheck = Control<dui::COptionUI>(*device, QStringLiteral("bullet_x_check"));
    auto* yCheck = Control<dui::COptionUI>(*device, QStringLiteral("bullet_y_check"));
    xCheck->Selected(true, false);
    yCheck->Selected(false, false);
    device->FindControl(QStringLiteral("bullet_x_eidt"))->SetText(QStringLiteral("300"));
    device->FindControl(QStringLiteral("bullet_y_eidt"))->SetText(QStringLiteral("7"));
    auto* delay = device->FindControl(QStringLiteral("bullet_delay_eidt"));
    delay->SetText(QStringLiteral("90"));
    Send(*device, delay, dui::DUI_MSGTYPE_KILLFOCUS);
    const Json::Value gun = JsonFile::ReadJson(Shoot::GunFile(folder, 1));
    EXPECT_EQ(Shoot::ReadBullet(gun, 3), (Shoot::Bullet{300, 7, 90, true, false}));
    // A changed direction without leaving an edit is not kept.
    xCheck->Selected(false, false);
    Send(*device, xCheck, dui::DUI_MSGTYPE_SELECTCHANGED);
    EXPECT_EQ(xCheck->GetText(), dui::CResourceManager::GetInstance().GetText(
                                     QStringLiteral("mouse_move_to_right_text")));
    shoot.SelectBullet(3);
    EXPECT_TRUE(xCheck->IsSelected());

    // A macro file, whose delays are text, is not shooting data.
    const std::filesystem::path imported = folder / "macro.shoot";
    ASSERT_TRUE(JsonFile::WriteJson(
        imported,
        JsonFile::ParseJson(R"({"Events":[{"Type":1,"Button":1,"Action":"down","Delay":"10"}]})")));
    EXPECT_FALSE(shoot.ImportGun(imported).empty());
    EXPECT_EQ(JsonFile::ReadJson(Shoot::GunFile(folder, 1)), gun);

    mouse.ClearRequests();
    click("shootdate_save_btn");
    const auto table = Shoot::BuildShootTable({JsonFile::ReadJson(Shoot::GunFile(folder, 0)), gun,
                                               JsonFile::ReadJson(Shoot::GunFile(folder, 2)),
                                               JsonFile::ReadJson(Shoot::GunFile(folder, 3))});
    ASSERT_TRUE(table.has_value());
    const SimPeripheralMemory memory = mouse.Memory();
    EXPECT_TRUE(std::equal(table->begin(), table->end(), memory.blockArea.begin()));
    EXPECT_TRUE(messages.empty());

    // A gun whose file went is restored from its default when the page is built again.
    std::filesystem::remove(Shoot::GunFile(folder, 2));
    shoot.InitShootControls();
    EXPECT_EQ(JsonFile::ReadJson(Shoot::GunFile(folder, 2)),
              JsonFile::ReadJson(Shoot::GunFile(device->DefaultFolder(), 2)));
    EXPECT_EQ(JsonFile::ReadJson(Shoot::GunFile(folder, 1)), gun);
}

TEST_F(MousePageTest, AChoiceOnOnePageLeavesTheOtherPagesOptionsAlone) {
    auto* mousePage = Build<COstrevanMouseDevice>(kFamilyMouse, "mouse", kKindMouse);
    auto* padPage = Build<COstrevanMousePadDevice>(kFamilyMousePad, "MousePad", kKindMousePad);
    ASSERT_NE(mousePage, nullptr);
    ASSERT_NE(padPage, nullptr);
    auto* mouseLeft = Control<dui::COptionUI>(*mousePage, QStringLiteral("deng_FXL_check"));
    auto* padRight = Control<dui::COptionUI>(*padPage, QStringLiteral("deng_FXR_check"));
    ASSERT_NE(mouseLeft, nullptr);
    ASSERT_NE(padRight, nullptr);
    mouseLeft->Selected(true, false);
    padRight->Selected(true, false);
    EXPECT_TRUE(mouseLeft->IsSelected());
    auto* mouseRight = Control<dui::COptionUI>(*mousePage, QStringLiteral("deng_FXR_check"));
    mouseRight->Selected(true, false);
    EXPECT_FALSE(mouseLeft->IsSelected()) << "within a page the group still holds";
    EXPECT_TRUE(padRight->IsSelected());
}

TEST_F(MousePageTest, PadLightingChosenOnThePageReachesThePad) {
    ASSERT_TRUE(pad.Plug(SimPath::Cable));
    auto* device = Build<COstrevanMousePadDevice>(kFamilyMousePad, "MousePad", kKindMousePad);
    ASSERT_NE(device, nullptr);
    for (int light = 0; light < device->LightCount(); ++light) {
        EXPECT_NE(device->LightControl(light), nullptr) << light;
    }
    ASSERT_TRUE(device->Channel().OpenPath(kPad, kLinkWired));
    device->OnConnected();
    const std::vector<uint8_t> before = pad.Memory().config;
    auto* speed = Control<dui::CSliderUI>(*device, QStringLiteral("deng_speed_slider"));
    ASSERT_NE(speed, nullptr);
    speed->SetValue(1);
    Send(*device, speed, dui::DUI_MSGTYPE_VALUECHANGED);
    const std::vector<uint8_t> after = pad.Memory().config;
    EXPECT_EQ(after[MousePadConfig::kSpeed], 3) << "speed 1 is sent as 3";
    // The bytes the pad keeps for itself come back as they were.
    EXPECT_EQ(after[MousePadConfig::kPassedThrough], before[MousePadConfig::kPassedThrough]);
    for (size_t i = MousePadConfig::kTail; i < MousePadConfig::kSize; ++i) {
        EXPECT_EQ(after[i], before[i]) << i;
    }
    EXPECT_EQ(device->Profile().GetLightInfo().Speed, 1);
}

}  // namespace
