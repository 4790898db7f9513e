// The headset's device object on its page, against the simulated audio chip: what a user does on
// the page reaches the chip and the saved profile, and what the back end cannot do is hidden.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "../../../ui/UiTestSupport.h"
#include "devices/headset/SimAudioChip.h"
#include "devices/headset/ui/COstrevanRI6533Device.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CProgressUI.h"
#include "hid/UsbDeviceTables.h"
#include "platform/JsonFile.h"
#include "sim/SimulatedProducts.h"

namespace {

namespace P = AudioProperty;

class PageWindow : public dui::test::TestWindow {
public:
    PageWindow()
        : TestWindow(
              QStringLiteral("<Window size=\"900,700\"><VerticalLayout name=\"root\"/></Window>")) {
    }
    dui::CControlUI* CreateControl(const QString& className) override {
        if (className.compare(QLatin1String("OstrevanRI6533Device"), Qt::CaseInsensitive) == 0) {
            return new COstrevanRI6533Device();
        }
        return nullptr;
    }
};

class HeadsetDevicePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        AudioConfLibrary::Install([chip = chip] { return chip; });
        window = std::make_unique<PageWindow>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("headset page")));
    }
    void TearDown() override {
        window.reset();
        AudioConfLibrary::Install({});
    }

    COstrevanRI6533Device* Build() {
        const DevicePageEntry& page = DevicePageTable()[kFamilyHeadset];
        auto* built = dynamic_cast<COstrevanRI6533Device*>(dui::CDialogBuilder().Create(
            QLatin1String(page.pageXml), {}, window.get(), &window->GetPaintManager()));
        if (built == nullptr) {
            return nullptr;
        }
        window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(built);
        built->SetPageXml(page.pageXml);
        built->SetLightCount(page.lightCount);
        built->SetFamilyIndex(kFamilyHeadset);
        built->SetFamilyName("HD");
        built->SetProfileName("profile1");
        built->SetLightName(page.lightName);
        built->InitDevicePage();
        return built;
    }
    template <typename T>
    T* Find(const char* name) {
        return window->Find<T>(QLatin1String(name));
    }
    void Send(const char* name, const QString& type) {
        window->GetPaintManager().SendNotify(window->Find(QLatin1String(name)), type);
    }
    void Choose(const char* option) {
        Find<dui::COptionUI>(option)->Selected(true, false);
        Send(option, dui::DUI_MSGTYPE_SELECTCHANGED);
    }
    int ChipBand(int band) const {
        return chip->Int32(kAudioPlayback, P::kEqSlider[band]).value_or(-99);
    }
    Json::Value SavedSection(COstrevanRI6533Device& device) const {
        return JsonFile::ReadJson(device.GetProfilePath())["Device"][0];
    }

    ui::test::UserDataFolder data;
    std::shared_ptr<SimAudioChip> chip = std::make_shared<SimAudioChip>();
    std::unique_ptr<PageWindow> window;
};

TEST_F(HeadsetDevicePageTest, PickingAPresetAndSavingACustomOneReachChipAndProfile) {
    COstrevanRI6533Device* device = Build();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(Find<dui::CControlUI>("custom_eq_option_layout")->IsVisible());

    Choose("6533_eq_option_7");
    EXPECT_EQ(ChipBand(0), 14);
    EXPECT_EQ(ChipBand(9), 3);
    EXPECT_EQ(Find<dui::CSliderUI>("6533_eq_hz_slider_0")->GetValue(), 14);
    EXPECT_EQ(SavedSection(*device)["SystemSetStages"]["EqType"].asInt(), 7);

    Choose("6533_eq_option_13");
    EXPECT_TRUE(Find<dui::CControlUI>("custom_eq_option_layout")->IsVisible());
    Find<dui::CSliderUI>("6533_eq_hz_slider_2")->SetValue(-9);
    Send("6533_eq_hz_slider_2", dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(ChipBand(2), -9) << "a custom band is heard while it moves";
    Find<dui::CEditUI>("custom_eq_name_edit")->SetText(QStringLiteral("Night"));
    Send("hs_EQ_btn_save", dui::DUI_MSGTYPE_CLICK);

    auto* combo = Find<dui::CComboUI>("custom_eq_name_combo");
    ASSERT_EQ(combo->GetCount(), 1);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(Find<dui::CEditUI>("custom_eq_name_edit")->GetText().isEmpty());
    const Json::Value saved = SavedSection(*device);
    EXPECT_EQ(saved["CustomEQNameInfo"][0]["Name"].asString(), "Night");
    EXPECT_EQ(saved["CustomEQHzValueInfo"][0][2]["value"].asInt(), -9);
    EXPECT_EQ(saved["SystemSetStages"]["EqType"].asInt(), 13);

    // The same name again is refused and tells the user why.
    QString told;
    device->SetMessageSink([&told](const QString& key) { told = key; });
    Find<dui::CEditUI>("custom_eq_name_edit")->SetText(QStringLiteral("night"));
    Send("hs_EQ_btn_save", dui::DUI_MSGTYPE_CLICK);
    EXPECT_EQ(told, QStringLiteral("hd_eq_name_taken"));
    EXPECT_EQ(combo->GetCount(), 1);

    Send("hs_EQ_btn_delete", dui::DUI_MSGTYPE_CLICK);
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_TRUE(Find<dui::COptionUI>("6533_eq_option_1")->IsSelected());
    EXPECT_FALSE(Find<dui::CControlUI>("custom_eq_option_layout")->IsVisible());
}

TEST_F(HeadsetDevicePageTest, MicrophoneLevelAndSwitchReachTheChip) {
    COstrevanRI6533Device* device = Build();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Find<dui::CSliderUI>("6533_MicIn_slider")->GetValue(), 50);
    Find<dui::CSliderUI>("6533_MicIn_slider")->SetValue(25);
    Send("6533_MicIn_slider", dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_FLOAT_EQ(chip->Scalar(kAudioRecording, P::kVolumeScalar, P::kAllChannels).value(),
                    0.25f);
    EXPECT_EQ(Find<dui::CLabelUI>("6533_MicIn_value")->GetText(), QStringLiteral("-1.50 dB"));

    Find<dui::COptionUI>("6533_MicIn_option")->Selected(false, false);
    Send("6533_MicIn_option", dui::DUI_MSGTYPE_SELECTCHANGED);
    EXPECT_EQ(chip->Int32(kAudioRecording, P::kMute), 1);
    const Json::Value stages = SavedSection(*device)["SystemSetStages"];
    EXPECT_EQ(stages["MicInValue"].asInt(), 25);
    EXPECT_EQ(stages["MicInSelect"].asInt(), 0);

    // A level the chip refuses puts the slider back.
    chip->FailProperty(P::kVolumeScalar, kPropertyWrite);
    Find<dui::CSliderUI>("6533_MicIn_slider")->SetValue(90);
    Send("6533_MicIn_slider", dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(Find<dui::CSliderUI>("6533_MicIn_slider")->GetValue(), 25);
    EXPECT_EQ(SavedSection(*device)["SystemSetStages"]["MicInValue"].asInt(), 25);
}

TEST_F(HeadsetDevicePageTest, WhatTheBackEndCannotDoIsHidden) {
    chip->SetSupportFeature("0,1,1,1,0,1,0");
    COstrevanRI6533Device* device = Build();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(Find<dui::CControlUI>("6533_eq_option_1")->IsVisible());
    EXPECT_FALSE(Find<dui::CControlUI>("6533_eq_hz_slider_0")->IsVisible());
    EXPECT_TRUE(Find<dui::CControlUI>("6533_eq_unsupported_label")->IsVisible());
    EXPECT_FALSE(Find<dui::CControlUI>("6533_MicMoniter_section")->IsVisible());
    EXPECT_FALSE(Find<dui::CControlUI>("magic_section")->IsVisible());
    EXPECT_TRUE(Find<dui::CControlUI>("6533_MicIn_section")->IsVisible());
}

TEST_F(HeadsetDevicePageTest, TheRenderedLightsGoToTheHeadsetAsLightReports) {
    auto& products = SimulatedProducts::Instance();
    ASSERT_TRUE(products.Plug("headset"));
    COstrevanRI6533Device* device = Build();
    ASSERT_NE(device, nullptr);
    LightInfo light = device->Profile().GetLightInfo();
    light.SelectItem = 3;  // static
    light.Light = 4;
    light.Speed = 4;
    light.Red = 255;
    light.Green = 0;
    light.Blue = 0;
    device->Profile().SetLightInfo(light);
    ASSERT_TRUE(device->Profile().Save());
    device->LoadProfile();
    ASSERT_TRUE(device->Channel().OpenPath("sim/headset#vid_1209&pid_000a&mi_03", kLinkWired));

    SimPeripheralProduct& headset = *products.Headset();
    for (int attempt = 0; attempt < 200 && headset.OutputReports().empty(); ++attempt) {
        device->PresentFrame();
        QTest::qWait(5);
    }
    const auto reports = headset.OutputReports();
    ASSERT_GE(reports.size(), 12u);
    // On connection the effect settings go to the headset too, effect 3 with speed 4 as 0.
    device->OnConnected();
    std::vector<SimPeripheralFirmware::Packet> writes;
    for (int attempt = 0; attempt < 200 && writes.empty(); ++attempt) {
        QTest::qWait(5);
        for (const auto& request : headset.Requests()) {
            if (request[3] == 0x06) {
                writes.push_back(request);
            }
        }
    }
    ASSERT_EQ(writes.size(), 1u);
    const auto block = headset.Memory().config;
    EXPECT_EQ(block[MousePadConfig::kRed], 255);
    EXPECT_EQ(block[MousePadConfig::kSpeed], 0);
    EXPECT_EQ(reports[0], (std::vector<uint8_t>{0xFF, 0x22, 0xAA, 0, 247, 247, 247, 247, 247, 247,
                                                247, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[4][2], 0xAB);
    EXPECT_EQ(reports[4][4], 0) << "no green";
    device->StopLightThread();
    products.UnplugAll();
}

}  // namespace
