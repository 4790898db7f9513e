// The shipped layouts hold every control the code looks up by name, and the keyboard picture
// is a keyboard: one key and one light per placed position, no two keys on top of each other.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "UiTestSupport.h"
#include "dui/CMenuWnd.h"
#include "ui/ShellControls.h"
#include "ui/SplitIndexedName.h"

namespace {

using dui::CControlUI;

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        window = std::make_unique<PageWindow>();
    }

    std::unique_ptr<CControlUI> Build(const char* layout) {
        dui::CDialogBuilder builder;
        std::unique_ptr<CControlUI> root(builder.Create(QLatin1String(layout), {}, window.get()));
        EXPECT_NE(root, nullptr) << layout << ": " << builder.GetLastErrorMessage().toStdString();
        return root;
    }
    static void ExpectNames(CControlUI& root, std::initializer_list<const char*> names,
                            const char* layout) {
        for (const char* name : names) {
            EXPECT_NE(root.FindControl(QLatin1String(name)), nullptr) << layout << ": " << name;
        }
    }

    // Builds the keyboard page's own tags the way the main window does.
    struct PageWindow : dui::test::TestWindow {
        PageWindow() : TestWindow(QString()) {}
        CControlUI* CreateControl(const QString& tag) override {
            if (CControlUI* control = CreateDeviceControl(tag)) {
                return control;
            }
            const bool page = tag == QLatin1String("OstrevanKeyboardDevice") ||
                              tag == QLatin1String("OstrevanRI6533Device");
            return page ? new dui::CHorizontalLayoutUI() : nullptr;
        }
    };
    std::unique_ptr<PageWindow> window;
};

TEST_F(SkinTest, TheMainLayoutHasEveryNamedControl) {
    auto root = Build("main.xml");
    ASSERT_NE(root, nullptr);
    ExpectNames(*root,
                {"root", "closebtn", "maxbtn", "restorebtn", "minbtn", "skinbtn", "gamemodebtn",
                 "cloudbtn", "smarteyesbtn", "setbtn", "device_select_layout", "device_switch",
                 "device_power_switch", "No_device_Link", "nodevice_ok_btn", "device_select_prev",
                 "device_select_next", "control_light_status", "setting_progress"},
                "main.xml");
}

TEST_F(SkinTest, TheHeadsetPageHasEveryControlItsDeviceLooksUp) {
    auto page = Build("XML/DeviceXml/ri6533device.xml");
    ASSERT_NE(page, nullptr);
    std::vector<std::string> names = {"custom_eq_option_layout",
                                      "custom_eq_name_combo",
                                      "custom_eq_name_edit",
                                      "hs_EQ_btn_save",
                                      "hs_EQ_btn_delete",
                                      "6533_MicIn_option",
                                      "6533_MicIn_slider",
                                      "6533_MicIn_value",
                                      "6533_MicIn_range",
                                      "6533_MicIn_section",
                                      "6533_MicMoniter_option",
                                      "6533_MicMoniter_slider",
                                      "6533_MicMoniter_value",
                                      "6533_MicMoniter_range",
                                      "6533_MicMoniter_section",
                                      "magic_enable_option",
                                      "magic_option_layout",
                                      "magic_section",
                                      "6533_surround_label",
                                      "6533_eq_unsupported_label",
                                      "hd_page_switch",
                                      "6533_voice_Op_tab",
                                      "deng_Op_tab",
                                      "light_combo_modeSelect"};
    for (int option = 1; option <= 13; ++option) {
        names.push_back("6533_eq_option_" + std::to_string(option));
    }
    for (int band = 0; band < 10; ++band) {
        names.push_back("6533_eq_hz_slider_" + std::to_string(band));
        names.push_back("6533_eq_hz_value_" + std::to_string(band));
    }
    for (int effect = 1; effect <= 6; ++effect) {
        names.push_back("magic_option_" + std::to_string(effect));
    }
    for (const std::string& name : names) {
        EXPECT_NE(page->FindControl(QString::fromStdString(name)), nullptr) << name;
    }
}

TEST_F(SkinTest, TheSmallLayoutsHaveTheirNamedControls) {
    auto message = Build("msg.xml");
    ASSERT_NE(message, nullptr);
    ExpectNames(*message, {"MessageTitle", "MessageText", "confirm_btn", "cancel_btn", "closebtn"},
                "msg.xml");
    auto option = Build("XML/CustomControlXML/DeviceOption.xml");
    ASSERT_NE(option, nullptr);
    EXPECT_NE(dynamic_cast<CDeviceOptionUI*>(option.get()), nullptr);
    ExpectNames(*option, {"device_select", "synchro_device_select", "device_select_name"},
                "DeviceOption.xml");
    auto power = Build("XML/CustomControlXML/MpDevicePower.xml");
    ASSERT_NE(power, nullptr);
    EXPECT_NE(dynamic_cast<CMpDevicePowerUI*>(power.get()), nullptr);
    ExpectNames(*power,
                {"device_power_Layout", "device_power_value", "device_wuxian_logo",
                 "device_Power_progress", "device_power_status", "device_phone_type"},
                "MpDevicePower.xml");
}

TEST_F(SkinTest, TheShellLayoutsHaveTheirNamedControls) {
    RegisterShellControls();
    auto settings = Build("setwnd.xml");
    ASSERT_NE(settings, nullptr);
    ExpectNames(*settings,
                {"root", "closebtn", "maxbtn", "restorebtn", "minbtn", "menubtn", "laterbtn",
                 "device_update_list_info", "Language_combox_info", "update_status_ring",
                 "Update_Status_text", "update_status_image", "update_tishi_layout",
                 "set_in_update_wnd_btn", "update_fw_and_ap", "get_update_tab_layout",
                 "update_OK_btn", "autostart_check", "autostart_error"},
                "setwnd.xml");
    auto about = Build("AboutWnd.xml");
    ASSERT_NE(about, nullptr);
    ExpectNames(*about,
                {"closebtn", "maxbtn", "restorebtn", "minbtn", "menubtn", "text_test",
                 "software_ver_label"},
                "AboutWnd.xml");
    auto picker = Build("skin.xml");
    ASSERT_NE(picker, nullptr);
    ExpectNames(
        *picker,
        {"skin_image_btn", "skin_color_btn", "skin_color", "skin_image", "skin_reset",
         "skin_Custom", "skin_tab", "skin_look_dark", "skin_look_light", "skin_custom_error"},
        "skin.xml");
    auto row = Build("XML/CustomControlXML/UpdateInfoListItem.xml");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetClass(), QStringLiteral("UpdateInfoListItemUI"));
    ExpectNames(*row,
                {"updateRev", "OldRev", "update_status_text", "update_status_ing",
                 "update_progress_value", "update_status_ok", "check_name_select"},
                "UpdateInfoListItem.xml");
}

TEST_F(SkinTest, TheTrayMenuOffersSettingsAboutAndExit) {
    dui::CMenuWnd* menu =
        dui::CMenuWnd::CreateMenu(window.get(), QStringLiteral("menu.xml"), QPoint());
    ASSERT_NE(menu, nullptr);
    std::set<QString> items;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        items.insert(menu->GetItemName(i));
    }
    for (const char* name : {"exit", "about_menu", "setwnd_menu"}) {
        EXPECT_TRUE(items.count(QLatin1String(name))) << name;
    }
    menu->close();
}

TEST_F(SkinTest, TheKeyboardPictureHasAKeyAndALightPerPositionAndNoOverlaps) {
    auto page = Build("XML/DeviceXml/keyboarddevice.xml");
    ASSERT_NE(page, nullptr);
    ExpectNames(*page,
                {"device_function_switch", "device_key_function_switch", "deng_Op_tab",
                 "key_Op_tab", "macro_Op_tab", "system_Op_tab", "keyboard_device_key_light"},
                "keyboarddevice.xml");
    auto* panel = dynamic_cast<dui::CContainerUI*>(
        page->FindControl(QStringLiteral("keyboard_device_key_light")));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetClass(), QStringLiteral("SelectPanel"));

    // Each key button is also the light of its position, named by its user data.
    std::map<int, QRect> lights;
    for (int i = 0; i < panel->GetCount(); ++i) {
        CControlUI* child = panel->GetItemAt(i);
        EXPECT_EQ(child->GetClass(), QStringLiteral("DeviceKeyButton"));
        const auto key = SplitIndexedName(child->GetName());
        const auto light = SplitIndexedName(child->GetUserData());
        ASSERT_TRUE(key.has_value()) << child->GetName().toStdString();
        ASSERT_TRUE(light.has_value()) << child->GetName().toStdString();
        EXPECT_EQ(key->prefix, QLatin1String("key_"));
        EXPECT_EQ(light->prefix, QLatin1String("light_"));
        EXPECT_EQ(light->index, key->index) << child->GetName().toStdString();
        EXPECT_LT(key->index, 170);
        EXPECT_TRUE(lights.emplace(key->index, child->GetFloatPos()).second)
            << "twice: " << child->GetName().toStdString();
    }
    // A full-size board: 104 keys and the two extra keys above the number pad.
    EXPECT_EQ(lights.size(), 106u);
    for (const auto& [position, rect] : lights) {
        for (const auto& [other, otherRect] : lights) {
            if (other != position) {
                EXPECT_FALSE(rect.intersects(otherRect)) << position << " and " << other;
            }
        }
    }
    // Spot checks against a real keyboard: Esc top left, space on the bottom row, the number
    // pad's Enter two rows high at the right edge.
    EXPECT_EQ(lights[0].topLeft(), QPoint(0, 0));
    EXPECT_GT(lights[108].width(), 5 * lights[64].width());
    EXPECT_EQ(lights[118].height(), 2 * lights[97].height() + 2);
    EXPECT_GT(lights[118].left(), lights[117].left());
}

}  // namespace
